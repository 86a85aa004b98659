#pragma once
// A formula as the player typed or pasted it: blanks at both ends are
// trimmed (a copied formula often brings a trailing blank or tab along), and
// a character nobody can see inside it (a control character, a zero-width
// or direction mark) is refused with its place named. Such characters would
// otherwise reach the prediction's key characters and change it unseen.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stellix {

// The character refused: its place among the typed text's characters
// (1-based, counted before trimming, as the box shows them) and its code
// point; a byte that starts no well-formed UTF-8 character has code -1.
struct HiddenCharacter {
  std::size_t place = 0;
  long code = 0;
};

struct TypedFormula {
  std::string formula;                    // trimmed; empty when refused
  std::optional<HiddenCharacter> hidden;  // set when refused
};

TypedFormula ReadTypedFormula(std::string_view typed);

// The refusal in the player's words, e.g.
// "公式的第 4 个字符是看不见的 U+200B（零宽空格），请删除后再试".
std::string HiddenCharacterText(const HiddenCharacter& hidden);

}  // namespace stellix
