#include "formula/TypedFormula.h"

#include <gtest/gtest.h>

#include <string>

namespace stellix {
namespace {

TEST(TypedFormula, BlanksAtTheEndsAreTrimmedAndInsideKept) {
  struct Case {
    std::string typed;
    std::string formula;
  };
  const Case cases[] = {
      {"A+B", "A+B"},
      {"A+B ", "A+B"},
      {" \tA+B\r\n", "A+B"},
      {"\xC2\xA0"
       "A+B\xE3\x80\x80",
       "A+B"},  // no-break and ideographic spaces
      {"A + B", "A + B"},
      {"A+B\xEF\xBC\x8B"
       "C",
       "A+B\xEF\xBC\x8B"
       "C"},  // the full-width plus the evaluator maps
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const TypedFormula read = ReadTypedFormula(c.typed);
    EXPECT_FALSE(read.hidden) << c.typed;
    EXPECT_EQ(read.formula, c.formula) << c.typed;
  }
}

TEST(TypedFormula, CharactersNobodyCanSeeAreRefusedWithTheirPlace) {
  struct Case {
    std::string typed;
    std::size_t place;
    long code;
  };
  const Case cases[] = {
      {"A+\xE2\x80\x8B"
       "B",
       3, 0x200B},  // zero-width space
      {"\xEF\xBB\xBF"
       "A+B",
       1, 0xFEFF},                     // a byte-order mark pasted in front
      {"A+B\xE2\x80\x8D", 4, 0x200D},  // zero-width joiner at the end
      {" A\t+B", 3, 0x09},             // a tab inside (at the ends it is trimmed)
      {"\xE4\xB8\x80"
       "A\x01",
       3, 0x01},  // places count characters, not bytes
      {"A\x7F", 2, 0x7F},
      {"A\xC2\x85", 2, 0x85},
      {"A\xE2\x80\xAE"
       "B",
       2, 0x202E},  // a direction override
      {"A\xFF"
       "B",
       2, -1},  // no UTF-8 character
  };
  for (const Case& c : cases) {
    const TypedFormula read = ReadTypedFormula(c.typed);
    ASSERT_TRUE(read.hidden) << c.typed;
    EXPECT_EQ(read.hidden->place, c.place) << c.typed;
    EXPECT_EQ(read.hidden->code, c.code) << c.typed;
    EXPECT_TRUE(read.formula.empty());
  }
}

TEST(TypedFormula, TheRefusalNamesTheCharacterAndItsPlace) {
  EXPECT_EQ(HiddenCharacterText({4, 0x200B}), "公式的第 4 个字符是看不见的 U+200B（零宽空格），请删除后再试");
  EXPECT_EQ(HiddenCharacterText({2, 0x09}), "公式的第 2 个字符是看不见的 U+0009（制表符），请删除后再试");
  EXPECT_EQ(HiddenCharacterText({7, 0x202E}), "公式的第 7 个字符是看不见的 U+202E（格式字符），请删除后再试");
  EXPECT_EQ(HiddenCharacterText({1, 0x85}), "公式的第 1 个字符是看不见的 U+0085（控制字符），请删除后再试");
  EXPECT_EQ(HiddenCharacterText({3, -1}), "公式的第 3 个字符不是有效的 UTF-8 字符，请删除后再试");
}

}  // namespace
}  // namespace stellix
