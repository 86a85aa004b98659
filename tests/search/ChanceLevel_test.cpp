#include "search/ChanceLevel.h"

#include <gtest/gtest.h>

#include <string>

#include "support/DrawBuilders.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

using test::DrawsWithSpecials;
using test::Table2024;

// Covered counts worked out by hand from the number lists: the tens digit
// 0 has 01..09, 1 has 10..19, 4 has 40..49; the units digit 0 has 10, 20,
// 30, 40; red holds 17 numbers, blue and green 16 each; in 2024 (the
// dragon) 龙 holds 01 13 25 37 49 and 兔 02 14 26 38.
TEST(ChanceLevel, CoveredNumbersOfEachKindCountedByHand) {
  struct Case {
    PredictKind kind;
    const char* prediction;
    int covered;
  };
  const Case cases[] = {
      {PredictKind::Numbers, "", 0},
      {PredictKind::Numbers, "01 02 03 ", 3},
      {PredictKind::Numbers, "49 01 ", 2},
      {PredictKind::Head, "0 1 ", 19},
      {PredictKind::Head, "4 ", 10},
      {PredictKind::Tail, "0 5 ", 9},
      {PredictKind::Tail, "9 ", 5},
      {PredictKind::Colour, "红 ", 17},
      {PredictKind::Colour, "蓝 绿 ", 32},
      {PredictKind::Colour, "红 蓝 绿 ", 49},
      {PredictKind::Zodiac, "龙 ", 5},
      {PredictKind::Zodiac, "龙 兔 ", 9},
      {PredictKind::Zodiac, "鼠 牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪 ", 49},
  };
  // The target's special number does not matter for these: 33 (a 2024 draw).
  const DrawRows target = DrawsWithSpecials({33});
  for (const Case& c : cases) {
    EXPECT_EQ(CoveredNumbers(c.prediction, target[0], c.kind), c.covered)
        << PredictKindCommandName(c.kind) << " \"" << c.prediction << "\"";
  }
}

// A value is covered when it occurs anywhere in the prediction's text, as a
// hit is decided: texts whose digits run together or sit beside other bytes
// cover what a search for each value finds.
TEST(ChanceLevel, CoverageIsWhatASearchForEachValueFinds) {
  const char* texts[] = {"107 ", "7 0 ", "x07y", "0749", "5099", "红07绿", "", "00", "4 9 49"};
  const DrawRows target = DrawsWithSpecials({33});
  for (const char* text : texts) {
    const std::string_view prediction(text);
    int numbers = 0, heads = 0, tails = 0;
    for (int n = 1; n <= 49; ++n) {
      const std::string digits = (n < 10 ? "0" : "") + std::to_string(n);
      numbers += prediction.find(digits) != std::string_view::npos;
      heads += prediction.find(digits[0]) != std::string_view::npos;
      tails += prediction.find(digits[1]) != std::string_view::npos;
    }
    EXPECT_EQ(CoveredNumbers(prediction, target[0], PredictKind::Numbers), numbers) << text;
    EXPECT_EQ(CoveredNumbers(prediction, target[0], PredictKind::Head), heads) << text;
    EXPECT_EQ(CoveredNumbers(prediction, target[0], PredictKind::Tail), tails) << text;
  }
}

// The zodiac of every number is read from the target's own decoration; for
// whichever special number a 2024 draw has, each sign covers exactly the
// numbers the 2024 table lists under it.
TEST(ChanceLevel, ZodiacCoverageFollowsTheTargetYearsTableForEverySpecialNumber) {
  std::vector<int> specials;
  for (int n = 1; n <= 49; ++n) specials.push_back(n);
  const DrawRows targets = DrawsWithSpecials(specials);
  for (std::size_t sign = 0; sign < kZodiacNames.size(); ++sign) {
    const std::string prediction = std::string(kZodiacNames[sign]) + " ";
    int inTable = 0;
    for (int n = 1; n <= 49; ++n) inTable += Table2024()->ZodiacOf(test::TwoDigits(n)) == kZodiacNames[sign] ? 1 : 0;
    for (const DrawRecord& target : targets)
      EXPECT_EQ(CoveredNumbers(prediction, target, PredictKind::Zodiac), inTable)
          << kZodiacNames[sign] << " for special " << target.cells[6];
  }
}

TEST(ChanceLevel, ATargetWithoutItsSpecialNumberOrWithAnUnknownSignCoversNothing) {
  DrawRecord empty;
  for (PredictKind kind : kPredictKinds) EXPECT_EQ(CoveredNumbers("01 红 龙 0 ", empty, kind), 0);
  DrawRecord unknownSign = DrawsWithSpecials({5})[0];
  unknownSign.cells[6] = "05 金X";
  EXPECT_EQ(CoveredNumbers("龙 ", unknownSign, PredictKind::Zodiac), 0);
}

}  // namespace
}  // namespace stellix
