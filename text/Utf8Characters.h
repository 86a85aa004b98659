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

}  // namespace stellix
