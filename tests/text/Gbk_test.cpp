#include "text/Gbk.h"

#include <gtest/gtest.h>

namespace stellix {
namespace {

TEST(Gbk, RoundTripsChineseAndFullWidthTexts) {
  const std::string utf8 = "香港六合彩｜版本号：20240318｜不更新可使用";
  const std::string gbk = Utf8ToGbk(utf8);
  // 香 is 0xCF 0xE3 in GBK; ｜ (U+FF5C) is 0xA3 0xFC.
  ASSERT_GE(gbk.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xCF);
  EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xE3);
  EXPECT_NE(gbk.find("\xA3\xFC"), std::string::npos);
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(Gbk, AsciiAndEmptyPassUnchanged) {
  EXPECT_EQ(GbkToUtf8("$2024001|01,02+03$"), "$2024001|01,02+03$");
  EXPECT_EQ(GbkToUtf8(""), "");
  EXPECT_EQ(Utf8ToGbk(""), "");
}

TEST(Gbk, ALargeBodyConvertsWholeAndKeepsMemoryInProportion) {
  // 2 MiB of text mixing two-byte characters and ASCII, beyond one
  // conversion buffer.
  std::string gbk;
  while (gbk.size() < 2 * 1024 * 1024) gbk += "\xCF\xE3\xB8\xDB,01";  // 香港,01
  const std::string utf8 = GbkToUtf8(gbk);
  EXPECT_EQ(utf8.size(), gbk.size() / 7 * 9);
  EXPECT_EQ(utf8.substr(0, 9), "香港,01");
  EXPECT_EQ(utf8.substr(utf8.size() - 9), "香港,01");
  // The kept text holds no more than twice the input (a guess of four
  // times the input stayed allocated before).
  EXPECT_LE(utf8.capacity(), 2 * gbk.size());
  EXPECT_EQ(Utf8ToGbk(utf8), gbk);
}

TEST(Gbk, DamagedBytesBecomeReplacementCharacters) {
  // A lead byte cut off at the end of the body.
  EXPECT_EQ(GbkToUtf8("ab\xCF"), "ab\xEF\xBF\xBD");
}

}  // namespace
}  // namespace stellix
