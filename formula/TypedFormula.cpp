#include "formula/TypedFormula.h"

#include <array>
#include <cstdio>
#include <utility>

#include "text/Utf8Characters.h"

namespace stellix {

namespace {

long CodePointAt(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  switch (length) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1FL) << 6 | (byte(1) & 0x3FL);
    case 3:
      return (byte(0) & 0x0FL) << 12 | (byte(1) & 0x3FL) << 6 | (byte(2) & 0x3FL);
    case 4:
      return (byte(0) & 0x07L) << 18 | (byte(1) & 0x3FL) << 12 | (byte(2) & 0x3FL) << 6 | (byte(3) & 0x3FL);
    default:
      return -1;
  }
}

// Blanks trimmed at both ends: ASCII white space, the no-break space and the
// ideographic space a Chinese input method types.
bool IsBlank(long code) { return code == ' ' || (code >= 0x09 && code <= 0x0D) || code == 0xA0 || code == 0x3000; }

// Characters that show nothing: controls and the format characters a paste
// from a web page or a chat carries (zero-width spaces and joiners,
// direction marks, the byte-order mark, the soft hyphen).
bool IsHidden(long code) {
  if (code < 0) return true;
  if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return true;
  if (code == 0xAD || code == 0x034F || code == 0x061C || code == 0x180E) return true;
  if ((code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E)) return true;
  if ((code >= 0x2060 && code <= 0x2064) || (code >= 0x2066 && code <= 0x206F)) return true;
  return code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB);
}

struct Character {
  std::size_t at;
  std::size_t length;
  long code;
};

Character CharacterAt(std::string_view text, std::size_t at) {
  const std::size_t length = WellFormedUtf8Length(text, at);
  return {at, length == 0 ? 1 : length, CodePointAt(text, at, length)};
}

}  // namespace

TypedFormula ReadTypedFormula(std::string_view typed) {
  // The first and the end of the characters that are not blanks at the ends.
  std::size_t begin = typed.size();
  std::size_t end = 0;
  std::size_t place = 0;
  for (std::size_t at = 0; at < typed.size();) {
    const Character c = CharacterAt(typed, at);
    ++place;
    at += c.length;
    if (IsBlank(c.code)) continue;
    if (IsHidden(c.code)) return {std::string(), HiddenCharacter{place, c.code}};
    if (begin == typed.size()) begin = c.at;
    end = at;
  }
  // Blanks inside stay (the evaluator reads them as it always has), except
  // the controls among them, which are as hidden there as any other.
  place = 0;
  for (std::size_t at = 0; at < typed.size();) {
    const Character c = CharacterAt(typed, at);
    ++place;
    at += c.length;
    if (c.at > begin && at <= end && c.code != ' ' && c.code != 0xA0 && c.code != 0x3000 && IsBlank(c.code))
      return {std::string(), HiddenCharacter{place, c.code}};
  }
  if (begin >= end) return {std::string(), std::nullopt};
  return {std::string(typed.substr(begin, end - begin)), std::nullopt};
}

std::string HiddenCharacterText(const HiddenCharacter& hidden) {
  static constexpr std::array<std::pair<long, const char*>, 9> kNames = {{
      {0x09, "制表符"},
      {0x0A, "换行符"},
      {0x0D, "回车符"},
      {0xAD, "软连字符"},
      {0x200B, "零宽空格"},
      {0x200C, "零宽非连接符"},
      {0x200D, "零宽连接符"},
      {0x2060, "零宽不换行符"},
      {0xFEFF, "字节顺序标记"},
  }};
  const std::string place = "公式的第 " + std::to_string(hidden.place) + " 个字符";
  if (hidden.code < 0) return place + "不是有效的 UTF-8 字符，请删除后再试";
  char code[24];
  std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(hidden.code));
  std::string name = hidden.code < 0x20 || (hidden.code >= 0x7F && hidden.code <= 0x9F) ? "控制字符" : "格式字符";
  for (const auto& [known, text] : kNames)
    if (known == hidden.code) name = text;
  return place + "是看不见的 " + code + "（" + name + "），请删除后再试";
}

}  // namespace stellix
