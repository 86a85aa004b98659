#pragma once
// Counting and cutting UTF-8 texts by whole characters, for the rules that
// speak of a text's characters (a one-character number, the first two
// characters of a period).

#include <cstddef>
#include <string_view>

namespace stellix {

inline bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Number of characters in a UTF-8 text.
inline std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char byte : text) count += IsUtf8Continuation(byte) ? 0 : 1;
  return count;
}

// The first `count` characters of a UTF-8 text (all of it when shorter).
inline std::string_view Utf8Prefix(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    if (!IsUtf8Continuation(text[end]) && seen++ == count) break;
  }
  return text.substr(0, end);
}

// The last character of a UTF-8 text (the zodiac of "07 木狗"); empty for an
// empty text.
inline std::string_view Utf8LastCharacter(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && IsUtf8Continuation(text[--start])) {
  }
  return text.substr(start);
}

// The length of the well-formed UTF-8 character at text[at] (1 to 4), or 0
// when the bytes there are not one: the strict form of RFC 3629, which
// refuses overlong forms, surrogates and code points past U+10FFFF, as JSON
// readers do.
inline std::size_t WellFormedUtf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const auto within = [&](std::size_t i, unsigned char low, unsigned char high) {
    return at + i < text.size() && byte(i) >= low && byte(i) <= high;
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return within(1, low, high) && within(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return within(1, low, high) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

}  // namespace stellix
