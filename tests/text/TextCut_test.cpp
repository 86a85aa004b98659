/*
 * Checks the text cutting helpers against fixed examples. TextBetween runs over a named table of
 * cases. SplitPieces is checked for which empty pieces survive. ForEachPiece is compared with
 * SplitPieces so the two splitters cannot drift apart, and FirstPieces is checked for its limits
 * on kept and counted pieces. The Chinese and full-width cases show that multi-byte markers and
 * text are cut whole.
 */
#include "text/TextCut.h"

#include <gtest/gtest.h>

namespace stellix {
namespace {

// One TextBetween call and the cut it must give; `name` becomes the test's suffix through the
// lambda closing the instantiation, so each must be unique and a valid identifier.
struct BetweenCase {
  std::string name;
  std::string text, left, right;
  long long start;
  std::string expected;
};

class TextBetweenTest : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetweenTest, CutsByTheRule) {
  const auto& c = GetParam();
  EXPECT_EQ(TextBetween(c.text, c.left, c.right, c.start), c.expected)
      << "text=" << c.text << " left=" << c.left << " right=" << c.right << " start=" << c.start;
}

// The start is counted from 1: in "a$b$c$d" start 4 is the second "$", so the cut is "c", while 0
// and -5 both begin at the first "$".
INSTANTIATE_TEST_SUITE_P(Cases, TextBetweenTest,
                         ::testing::Values(BetweenCase{"FirstPair", "ab$one$two$", "$", "$", 0, "one"},
                                           BetweenCase{"NoMarkers", "no markers", "$", "$", 0, ""},
                                           BetweenCase{"NothingBetween", "$$", "$", "$", 0, ""},
                                           BetweenCase{"RightMarkerMissing", "$open", "$", "$", 0, ""},
                                           BetweenCase{"StartSkipsTheFirstMarker", "a$b$c$d", "$", "$", 4, "c"},
                                           BetweenCase{"StartBelowOneCountsAsOne", "a$b$c$d", "$", "$", -5, "b"},
                                           BetweenCase{"JsonField", "{\"expect\":\"2024001\",\"openCode\":\"01,02\"}",
                                                       "expect\":\"", "\"", 0, "2024001"},
                                           // A missing left marker of length 3 sits at -1, so the cut starts at byte 2.
                                           BetweenCase{"MissingLeftMarkerOfThree", "xyz\"rest", "abc", "\"", 0, "yz"},
                                           // A missing left marker of length 2 starts the cut at byte 1.
                                           BetweenCase{"MissingLeftMarkerOfTwo", "xyz\"rest", "ab", "\"", 0, "xyz"},
                                           BetweenCase{"ChineseText", "期号$甲乙$丙", "$", "$", 0, "甲乙"},
                                           BetweenCase{"LeftMarkerAtTheEnd", "abc$", "$", "x", 0, ""}),
                         [](const ::testing::TestParamInfo<BetweenCase>& info) { return info.param.name; });

TEST(SplitPieces, KeepsInnerEmptiesDropsTrailingEmpty) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitPieces("", "#"), V{});
  EXPECT_EQ(SplitPieces("a#b", "#"), (V{"a", "b"}));
  EXPECT_EQ(SplitPieces("a##b#", "#"), (V{"a", "", "b"}));
  // "#" splits into a leading and a trailing empty piece; only the trailing one is dropped, which
  // leaves one empty piece.
  EXPECT_EQ(SplitPieces("#", "#"), (V{""}));
  EXPECT_EQ(SplitPieces("{a},{b},", "},"), (V{"{a", "{b"}));
  EXPECT_EQ(SplitPieces("甲｜乙｜｜丙", "｜"), (V{"甲", "乙", "", "丙"}));
}

TEST(ForEachPiece, GivesThePiecesOfSplitPiecesAndStopsWhenAsked) {
  // Texts with leading, inner and trailing separators, so every rule of SplitPieces is met by
  // ForEachPiece too.
  for (const char* text : {"", "a#b", "a##b#", "#", "##x"}) {
    std::vector<std::string> seen;
    ForEachPiece(text, "#", [&seen](std::string_view piece) {
      seen.emplace_back(piece);
      return true;
    });
    EXPECT_EQ(seen, SplitPieces(text, "#")) << text;
  }
  int visits = 0;
  // The callback returns true (1 < 2) after "a" and false (2 < 2) after "b", so the walk ends
  // after two of the four pieces.
  ForEachPiece("a,b,c,d", ",", [&visits](std::string_view) { return ++visits < 2; });
  EXPECT_EQ(visits, 2);
}

TEST(FirstPieces, KeepsTheFirstPiecesAndCountsNoFurtherThanAsked) {
  const FirstPiecesResult few = FirstPieces("1,2,,4", ",", 7, 8);
  EXPECT_EQ(few.count, 4u);
  EXPECT_EQ(few.pieces, (std::vector<std::string_view>{"1", "2", "", "4"}));
  // 20 MB of commas: seven views and a count of eight, whatever the length.
  const std::string commas(20'000'000, ',');
  // The 20,000,000 commas make 20,000,001 empty pieces; with 7 kept and 8 counted as the limits,
  // the work stays fixed however long the text is.
  const FirstPiecesResult many = FirstPieces(commas, ",", 7, 8);
  EXPECT_EQ(many.count, 8u);
  EXPECT_EQ(many.pieces.size(), 7u);
  EXPECT_EQ(many.pieces.capacity(), 8u) << "grows only while pieces are kept";
}

}  // namespace
}  // namespace stellix
