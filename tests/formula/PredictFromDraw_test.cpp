#include "formula/PredictFromDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "formula/FormulaEvaluator.h"
#include "formula/PlainFormula.h"
#include "search/FormulaGenerator.h"
#include "support/DrawBuilders.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

using test::Table2024;

constexpr const char* kDraw1To7 = "01020304050607";

TEST(FormulaWithDrawNumbers, LettersBecomeTheDrawsTwoDigitNumbers) {
  const struct {
    const char* formula;
    const char* draw;
    const char* expected;
  } cases[] = {
      {"A+B", kDraw1To7, "01+02"},
      {"A3B*2-C", kDraw1To7, "01302*2-03"},  // letters and digits run into one number
      {"b180*02B58D80*6EBD5C", "12233445061728", "23180*0223584580*6062345534"},
      {"gH", "49484746454443", "43H"},  // H is no letter of a draw
      {"A+G", "0102", "01+"},           // a missing number is replaced by nothing
  };
  for (const auto& c : cases) EXPECT_EQ(FormulaWithDrawNumbers(c.formula, c.draw), c.expected) << c.formula;
}

// Seven random numbers 1..49 as a draw text.
std::string RandomDrawText(std::mt19937& random) {
  std::array<int, 7> numbers{};
  for (int& n : numbers) n = 1 + static_cast<int>(random() % 49);
  return test::DrawTextOf(numbers);
}

struct PredictCase {
  const char* formula;
  const char* kind;
  int count;
  const char* prediction;
};

TEST(PredictFromDraw, WorkedExamplesOf2024) {
  const PredictCase cases[] = {
      {"A+B", "", 20, "01 02 03 09 10 11 13 14 15 22 24 25 27 33 34 35 36 38 39 49 "},
      {"A+B", "生肖", 5, "虎 兔 羊 龙 蛇 "},
      {"A+B", "头", 2, "0 1 "},
      {"A+B", "尾", 4, "0 1 2 3 "},
      {"A+B", "波色", 2, "绿 蓝 "},
      {"A3B*2-C", "", 20, "02 07 09 11 12 14 19 22 24 25 26 31 33 35 37 38 43 47 48 49 "},
      {"A3B*2-C", "生肖", 5, "兔 马 狗 龙 蛇 "},
      {"A3B*2-C", "头", 2, "0 1 "},
      {"A3B*2-C", "尾", 4, "0 1 2 6 "},
      {"A3B*2-C", "波色", 2, "红 绿 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PredictFromDraw(c.formula, kDraw1To7, c.count, c.kind, *Table2024()), c.prediction)
        << c.formula << " " << c.kind;
}

TEST(PredictFromDraw, CountEdgeCases) {
  const auto& t = *Table2024();
  for (const char* kind : {"", "生肖", "尾", "波色"})
    EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, 0, kind, t), "") << kind;
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, 7, "头", t), "0 1 2 4 ");
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, 5, "波色", t), "绿 蓝 红 ");
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, 12, "尾", t), "0 0 0 1 2 3 4 5 6 7 8 9 ");
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, 12, "生肖", t), "虎 兔 羊 龙 蛇 马 猴 鸡 狗 猪 鼠 牛 ");
  // Numbers: 49 gives every number once; above 49 and below 0 end too.
  const std::string all = PredictFromDraw("A+B", kDraw1To7, 49, "", t);
  EXPECT_EQ(all.size(), 49u * 3);
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, 60, "", t), all);
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, -1, "", t), "");
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, 20, "生肖", t), PredictFromDraw("A+B", kDraw1To7, 12, "生肖", t));
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, 2000000000, "尾", t).substr(0, 6), "0 0 0 ");
}

// The extreme counts give what -1 and 2000000000 give, for every kind, without
// overflowing (49 - count once wrapped for the lowest int and listed all 49).
TEST(PredictFromDraw, ExtremeCountsActLikeSmallOnes) {
  const auto& t = *Table2024();
  for (const char* kind : {"", "生肖", "头", "尾", "波色"}) {
    EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, INT_MIN, kind, t), PredictFromDraw("A+B", kDraw1To7, -1, kind, t))
        << kind;
    EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, INT_MAX, kind, t),
              PredictFromDraw("A+B", kDraw1To7, 2000000000, kind, t))
        << kind;
  }
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, INT_MIN, "", t), "");
}

TEST(PredictFromDraw, FormulaForms) {
  const auto& t = *Table2024();
  // Without letters the draw does not matter; letters read either case.
  EXPECT_EQ(PredictFromDraw("12*3", kDraw1To7, 20, "", t), PredictFromDraw("12*3", "49484746454443", 20, "", t));
  EXPECT_EQ(PredictFromDraw("A", kDraw1To7, 20, "", t), PredictFromDraw("a", kDraw1To7, 20, "", t));
  // H is no letter of a draw: it stays a key character of value 0.
  EXPECT_NE(PredictFromDraw("AH", kDraw1To7, 20, "", t), PredictFromDraw("A", kDraw1To7, 20, "", t));
  // 1/0 has the empty value; the rest of the mixing text still predicts.
  EXPECT_EQ(PredictFromDraw("1/0", kDraw1To7, 4, "尾", t), "0 1 2 3 ");
  // A short draw text replaces missing letters by nothing.
  EXPECT_EQ(PredictFromDraw("A+G", "0102", 20, "", t), PredictFromDraw("01+", "", 20, "", t));
}

// Characters that are no digits stay in the mixing text (blanks, letters
// past G, brackets, a full-width plus, a no-break space): they once picked
// the sign of the digit 0 a second time, so that sign's numbers were listed
// twice ("13 13", 21 items for 20) and a sign showed twice. Every item is
// listed once and a count within what a kind holds lists that many.
TEST(PredictFromDraw, NoItemIsListedTwiceWhateverTheFormulaHolds) {
  const auto& t = *Table2024();
  const auto items = [](const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t blank = text.find(' ', at);
      out.push_back(text.substr(at, blank - at));
      at = blank + 1;
    }
    return out;
  };
  struct KindCount {
    const char* kind;
    int count;
  };
  for (const char* formula : {"A+B ", "A+B\t", "AH", "(A+B)*2", "A+B\xEF\xBC\x8B",
                              "A+\xC2\xA0"
                              "B",
                              "xyz", "1/0"}) {
    for (const KindCount& k : {KindCount{"", 20}, KindCount{"", 49}, KindCount{"生肖", 12}, KindCount{"尾", 10}}) {
      std::vector<std::string> listed = items(PredictFromDraw(formula, kDraw1To7, k.count, k.kind, t));
      EXPECT_EQ(listed.size(), static_cast<std::size_t>(k.count)) << formula << " " << k.kind;
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end()) << formula << " " << k.kind;
    }
  }
}

TEST(PredictFromDraw, UnbuiltTableStillEnds) {
  NumberAttributeTable empty;
  for (const char* kind : {"", "生肖", "头", "尾", "波色"})
    EXPECT_NO_THROW(PredictFromDraw("A+B", kDraw1To7, 20, kind, empty)) << kind;
  EXPECT_EQ(PredictFromDraw("A+B", kDraw1To7, 20, "", empty), "");
}

// A leading blank sends a formula down the full evaluator (it is no plain
// formula) and is removed before anything else sees it, so both paths must
// give the same prediction for every generated formula and kind.
TEST(PredictFromDraw, FastPathEqualsTheFullEvaluatorPath) {
  std::mt19937 random(77);
  auto generator = FormulaGenerator::Seeded(4);
  std::string formula, fast, full;
  for (int i = 0; i < 4000; ++i) {
    generator.Generate(formula);
    const std::string draw = RandomDrawText(random);
    const auto table = NumberAttributeTable::ForYear(1990 + i % 50);
    for (PredictKind kind :
         {PredictKind::Numbers, PredictKind::Zodiac, PredictKind::Head, PredictKind::Tail, PredictKind::Colour}) {
      const int count = 1 + static_cast<int>(random() % 25);
      PredictFromDraw(formula, draw, count, kind, *table, fast);
      PredictFromDraw(" " + formula, draw, count, kind, *table, full);
      ASSERT_EQ(fast, full) << formula << " " << draw << " " << static_cast<int>(kind);
    }
  }
}

TEST(PredictionHits, SubstringOfTheItemsButNeverTheEmptyValue) {
  EXPECT_TRUE(PredictionHits("01 13 25 ", "13"));
  EXPECT_TRUE(PredictionHits("虎 兔 ", "兔"));
  EXPECT_FALSE(PredictionHits("01 13 25 ", "31"));
  EXPECT_FALSE(PredictionHits("01 13 25 ", ""));  // a draw without its special number
  EXPECT_FALSE(PredictionHits("", ""));
}

// The fast path for plain formulas must give exactly the full evaluator's
// value text: generated formulas on random draws, plus long runs and zeros.
TEST(PlainFormula, MatchesTheFullEvaluator) {
  std::mt19937 random(12345);
  auto generator = FormulaGenerator::Seeded(99);
  std::string formula, substituted, fast;
  for (int i = 0; i < 20000; ++i) {
    generator.Generate(formula);
    const std::string draw = RandomDrawText(random);
    substituted.clear();
    for (char c : formula) {
      if (c >= 'A' && c <= 'G')
        substituted += draw.substr(static_cast<std::size_t>(c - 'A') * 2, 2);
      else
        substituted += c;
    }
    ASSERT_TRUE(EvaluatePlainFormula(substituted, fast)) << substituted;
    FormulaEvaluator evaluator;
    std::string copy = substituted;
    ASSERT_EQ(fast, evaluator.Evaluate(copy)) << substituted;
  }
  for (const char* text : {"12345678901234567890*3", "99999999999999999999/7-1", "5-00*2", "0/0", "7/0*3+1", "00012",
                           "1/3*3-1", "123456789012/0.5"}) {
    FormulaEvaluator evaluator;
    std::string copy = text;
    const std::string full = evaluator.Evaluate(copy);
    if (EvaluatePlainFormula(text, fast)) {
      EXPECT_EQ(fast, full) << text;
    }
  }
  EXPECT_FALSE(IsPlainFormula("1++2"));
  EXPECT_FALSE(IsPlainFormula("-1+2"));
  EXPECT_FALSE(IsPlainFormula("1+2-"));
  EXPECT_FALSE(IsPlainFormula("1.5+2"));
}

}  // namespace
}  // namespace stellix
