#include "text/Utf8Characters.h"

#include <gtest/gtest.h>

#include <string_view>

namespace stellix {
namespace {

TEST(Utf8LastCharacter, TakesTheWholeLastCharacter) {
  const struct {
    std::string_view text, last;
  } cases[] = {
      {"", ""},
      {"7", "7"},
      {"07 木狗", "狗"},
      {"狗", "狗"},
      {"a\xF0\x9F\x90\x95", "\xF0\x9F\x90\x95"},  // four bytes
      {"\x80\x80", "\x80\x80"},                   // no lead byte: the whole text
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8LastCharacter(c.text), c.last) << c.text;
}

}  // namespace
}  // namespace stellix
