#include "domain/BallNumber.h"
#include "formula/CompiledFormula.h"
#include "formula/ItemListed.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "draws/DrawCsv.h"
#include "search/FormulaGenerator.h"
#include "search/FormulaSearch.h"
#include "search/FormulaVerification.h"
#include "support/DrawBuilders.h"
#include "support/Table2024.h"
#include "text/NumberText.h"

namespace stellix {
namespace {

// Fewer rounds under the sanitizers, which run the same code many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 20;
#else
constexpr int kSlowdown = 1;
#endif

constexpr PredictKind kKinds[] = {PredictKind::Numbers, PredictKind::Zodiac, PredictKind::Head, PredictKind::Tail,
                                  PredictKind::Colour};

// The counts the count box can hold, the defaults and the edges around them.
constexpr int kCounts[] = {20, 6, 2, 4, 0, 1, 3, 5, 12, 48, 49, 50, 100, -1, -2147483647 - 1, 2147483647};

// A table whose pool can hold a number twice: one number in two lists, and
// grid cells without a sign name (which take the list of 猪, so 猪's list can
// come twice).
AttributeTablePtr TableWithRepeats() {
  auto table = std::make_shared<NumberAttributeTable>(*test::Table2024());
  table->zodiacNumbers[3][table->zodiacNumberCount[3]++] = table->zodiacNumbers[0][0];
  table->signIndexOfColumn[2] = -1;
  table->signIndexOfColumn[7] = -1;
  return table;
}

// Tables that differ in element digits, cursor and zodiac lists, one with
// repeats and one never built (no zodiac lists at all).
const std::vector<AttributeTablePtr>& Tables() {
  static const std::vector<AttributeTablePtr> tables = {test::Table2024(), NumberAttributeTable::ForYear(1999),
                                                        NumberAttributeTable::ForYear(2031), TableWithRepeats(),
                                                        std::make_shared<const NumberAttributeTable>()};
  return tables;
}

DrawRecord RecordOf(const std::array<int, 7>& numbers, std::string specialSuffix = " 木狗") {
  DrawRecord draw;
  for (std::size_t i = 0; i < 7; ++i) draw.cells[i] = TwoDigits(numbers[i]);
  draw.cells[6] += specialSuffix;
  return draw;
}

// Every actual value a kind's hit test can meet, and hostile ones: texts
// that are no whole item, the blank that separates items, the empty text.
const std::vector<std::string>& ActualValues() {
  static const std::vector<std::string> values = [] {
    std::vector<std::string> out = {"", " ", "1 ", " 1", "0", "00", "63", "64", "99", "4", "红 ", "波", "x"};
    for (int n = 1; n <= 49; ++n) out.push_back(TwoDigits(n));
    for (char d = '0'; d <= '9'; ++d) out.push_back(std::string(1, d));
    for (std::string_view sign : kZodiacNames) out.emplace_back(sign);
    for (Wave wave : {Wave::Red, Wave::Green, Wave::Blue}) out.emplace_back(WaveName(wave));
    return out;
  }();
  return values;
}

// The compiled verification of one pair against PredictFromDraw and the
// text hit test, for a formula and a draw: the same prediction text, the
// same hit for every actual value, with and without the text being asked
// for.
void ExpectSameAsText(std::string_view formula, const DrawRecord& basis, PredictKind kind, int count,
                      const NumberAttributeTable& table, const std::string& actual) {
  CompiledFormula compiled;
  compiled.Compile(formula);
  const std::string expected = PredictFromDraw(formula, basis.DrawText(), count, PredictKindText(kind), table);
  std::string prediction = "left over";
  static PredictionItems items;  // reused from call to call, as the verification reuses it
  const NumberPlaces places(table);
  const PeriodDraw basisRead = PeriodDraw::Of(basis, kind);
  PeriodDraw target;
  target.SetActual(kind, actual);
  const bool hit = PredictPair(compiled, formula, basisRead, target, table, places, kind, count, items, prediction,
                               PredictionText::Built);
  ASSERT_EQ(prediction, expected) << formula << " draw " << basis.DrawText() << " kind " << static_cast<int>(kind)
                                  << " count " << count;
  ASSERT_EQ(hit, PredictionHits(expected, actual)) << formula << " actual '" << actual << "'";
  ASSERT_EQ(PredictPair(compiled, formula, basisRead, target, table, places, kind, count, items, prediction,
                        PredictionText::OnlyForHits),
            hit)
      << formula << " actual '" << actual << "'";
}

TEST(CompiledFormula, CompilesTheShapeOfGeneratedFormulasOnly) {
  struct Case {
    const char* formula;
    bool compiled;
  };
  const Case cases[] = {
      {"A+B", true},
      {"a3b*2-C", true},
      {"07/0", true},
      {"ABCDEFGAB*1", true},
      {"1234567890123456789+1", true},
      {"ABCDEFGABC+1", true},  // 20 digits in one run: read as a 128-bit integer
      {"12345678901234567890+1", true},
      {"12345678901234567890123456789012345678+1", true},
      {"123456789012345678901234567890123456789+1", false},                 // 39 digits
      {"ABCDEFGABC+ABCDEFGABC+ABCDEFGABC+ABCDEFGABC+ABCDEFGABC+1", false},  // five runs of 20 digits
      {"A", false},
      {"123", false},
      {"+A", false},
      {"A+", false},
      {"A--B", false},
      {"A+*B", false},
      {"", false},
      {" A+B", false},
      {"A+B ", false},
      {"H+A", false},
      {"(A+B)", false},
      {"A.5+B", false},
      {"A%B", false},
      {"1e5+A", true},
      {"1x5+A", false},
  };
  CompiledFormula compiled;
  for (const Case& c : cases) EXPECT_EQ(compiled.Compile(c.formula), c.compiled) << c.formula;
  EXPECT_FALSE(compiled.Compile(std::string(CompiledFormula::kMaxLength + 1, '1') + "+1"));
}

TEST(CompiledFormula, ReadsOnlyDrawsOfSevenTwoDigitCells) {
  DrawNumbers numbers;
  EXPECT_TRUE(ReadDrawNumbers(RecordOf({1, 2, 3, 4, 5, 6, 7}), numbers));
  EXPECT_EQ(numbers.tens[6] * 10 + numbers.ones[6], 7);
  DrawRecord shortCell = RecordOf({1, 2, 3, 4, 5, 6, 7});
  shortCell.cells[2] = "3";
  DrawRecord noSpecial = RecordOf({1, 2, 3, 4, 5, 6, 7});
  noSpecial.cells[6].clear();
  DrawRecord letters = RecordOf({1, 2, 3, 4, 5, 6, 7});
  letters.cells[0] = "AB";
  for (const DrawRecord& draw : {shortCell, noSpecial, letters, DrawRecord{}})
    EXPECT_FALSE(ReadDrawNumbers(draw, numbers)) << draw.DrawText();
}

// Hundreds of thousands of generated candidates, each on a random draw of
// a random table, for every kind at its default count and at random counts
// from the edges, every hit decided for a random actual value of the kind.
TEST(CompiledFormula, GeneratedCandidatesPredictAsTheTextPath) {
  std::mt19937 random(19);
  std::string formula;
  const auto& actuals = ActualValues();
  const int candidates = 200000 / kSlowdown;
  for (int i = 0; i < candidates; ++i) {
    FormulaGenerator::Seeded(FormulaSearch::CandidateSeed(19, static_cast<std::uint64_t>(i))).Generate(formula);
    std::array<int, 7> numbers{};
    // Mostly real numbers 1..49; now and then 0 and numbers up to 99, which
    // only hostile feeds give.
    for (int& n : numbers)
      n = random() % 8 == 0 ? static_cast<int>(random() % 100) : 1 + static_cast<int>(random() % 49);
    const DrawRecord basis = RecordOf(numbers);
    const PredictKind kind = kKinds[static_cast<std::size_t>(i) % std::size(kKinds)];
    const int count = i % 3 == 0 ? kCounts[random() % std::size(kCounts)] : DefaultReferenceCount(kind);
    const NumberAttributeTable& table = *Tables()[random() % Tables().size()];
    ExpectSameAsText(formula, basis, kind, count, table, actuals[random() % actuals.size()]);
  }
}

// A run of 20 to 38 digits is read as a 128-bit integer: its conversion to
// a double must be the correctly rounded reading of its text, also next to
// the halfway points between two doubles.
TEST(CompiledFormula, WideRunsReadAsTheirText) {
  std::mt19937_64 random(38);
  for (int i = 0; i < 100000 / kSlowdown; ++i) {
    unsigned __int128 n = 0;
    const int digits = 20 + static_cast<int>(random() % 19);
    std::string text;
    for (int d = 0; d < digits; ++d) text.push_back(static_cast<char>('0' + random() % 10));
    if (i % 2 == 0) {
      // A double's halfway point (an odd multiple of half its unit), or beside it.
      const double x = static_cast<double>(random() >> 1) * 0x1p11 * static_cast<double>(1 + random() % 1000);
      unsigned __int128 half = static_cast<unsigned __int128>(x);
      half += static_cast<unsigned __int128>(std::nextafter(x, INFINITY) - x) / 2;
      half += static_cast<unsigned __int128>(random() % 3) - 1;
      text.clear();
      for (unsigned __int128 m = half; m != 0; m /= 10) text.insert(text.begin(), static_cast<char>('0' + m % 10));
    }
    for (char c : text) n = n * 10 + static_cast<unsigned>(c - '0');
    ASSERT_EQ(static_cast<double>(n), ReadNumber(text)) << text;
  }
}

// Formulas that push the arithmetic to its edges: operators at both ends,
// division by zero and by values within the margin of zero, values near
// the 13-digit limits and past the range of doubles, leading zeros, letters
// side by side, lower-case letters.
TEST(CompiledFormula, HostileFormulasPredictAsTheTextPath) {
  const char* formulas[] = {
      "A/0",
      "0/0",
      "A-A/0",
      "A/0*B",
      "A/0+B",
      "A-B/(0)",
      "1/3",
      "2/3*3",
      "A/B",
      "A-B-C",
      "0-0",
      "0*0-0",
      "00-A",
      "A*0-0*B",
      "000A+0B",
      "AB-BA",
      "ABCDEFG/ABCDEFG",
      "ABCDEFGAB*ABCDEFGAB*ABCDEFGAB",
      "9999999999999+1",
      "999999999999*10",
      "9999999999999*9999999999999",
      "1/7*7000000000000",
      "4999999999999/2",
      "1/9999999999999",
      "1/99999999999*1/99999999999*1/99999999999",
      "A/9999999999999999999/9999999999999999999",
      "9999999999999999999*9999999999999999999*9999999999999999999*9999999999999999999*9999999999999999999*"
      "9999999999999999999*9999999999999999999*9999999999999999999*9999999999999999999*9999999999999999999*"
      "9999999999999999999*9999999999999999999*9999999999999999999*9999999999999999999*9999999999999999999*"
      "9999999999999999999*9999999999999999999",  // past the largest double: the full evaluator decides
      "+A",
      "A+",
      "*A",
      "A*",
      "/A",
      "A/",
      "-A",
      "A-",
      "A++B",
      "A+-B",
      "A**B",
      "a+b*c-d/e",
      "ABCDEFG",
      "A1B2C3",
      "1234567890123456789-A",
      "ABCDEFGABC+1",
      "ABCDEFGABCDEFGABCDE*ABCDEFGABCDEFGABCDE",
      "12345678901234567890123456789012345678/7",
      "99999999999999999999999999999999999999-1",
      "00000000000000000000000000000000000001+A",
      "A9007199254740993000/ABCDEFGABC-0A",
  };
  std::mt19937 random(7);
  for (const char* formula : formulas) {
    for (int round = 0; round < 40; ++round) {
      std::array<int, 7> numbers{};
      for (int& n : numbers) n = static_cast<int>(random() % 100);
      const DrawRecord basis = RecordOf(numbers);
      for (PredictKind kind : kKinds)
        for (const NumberAttributeTable* table : {Tables()[0].get(), Tables()[3].get()})
          ExpectSameAsText(formula, basis, kind, kCounts[random() % std::size(kCounts)], *table,
                           ActualValues()[random() % ActualValues().size()]);
    }
  }
}

// Random texts over the formula alphabet and a few bytes beyond it, on
// draws whose cells are not always two digits: whatever the compiled form
// refuses goes through the text path, so the results agree everywhere.
TEST(CompiledFormula, RandomTextsAndOddDrawsPredictAsTheTextPath) {
  std::mt19937 random(23);
  constexpr std::string_view kAlphabet = "0123456789ABCDEFGabcdefg+-*/+-*/H. ";
  const std::vector<std::string> oddCells = {"7", "", "AB", "0", "123", "g1"};
  const int rounds = 40000 / kSlowdown;
  for (int i = 0; i < rounds; ++i) {
    std::string formula;
    const std::size_t length = 1 + random() % 30;
    for (std::size_t k = 0; k < length; ++k) formula += kAlphabet[random() % kAlphabet.size()];
    std::array<int, 7> numbers{};
    for (int& n : numbers) n = 1 + static_cast<int>(random() % 49);
    DrawRecord basis = RecordOf(numbers);
    if (i % 4 == 0) basis.cells[random() % 7] = oddCells[random() % oddCells.size()];
    const PredictKind kind = kKinds[random() % std::size(kKinds)];
    ExpectSameAsText(formula, basis, kind, kCounts[random() % std::size(kCounts)], *Tables()[random() % 4],
                     ActualValues()[random() % ActualValues().size()]);
  }
}

// The verification of whole candidates over a real-shaped history: every
// tally of the compiled loop equals the tally of the text loop.
TEST(CompiledFormula, VerificationTalliesAsTheTextPath) {
  const DrawSnapshot draws =
      test::HistoryOf(ReadDrawCsvFile(std::string(STELLIX_REPO_TEST_DATA_DIR) + "/hk-draws-sample.csv"));
  const auto& table = *test::Table2024();
  ASSERT_GT(draws->size(), 100u);
  std::string formula, prediction, text;
  const int candidates = 3000 / kSlowdown;
  for (int i = 0; i < candidates; ++i) {
    FormulaGenerator::Seeded(FormulaSearch::CandidateSeed(3, static_cast<std::uint64_t>(i))).Generate(formula);
    const PredictKind kind = kKinds[static_cast<std::size_t>(i) % std::size(kKinds)];
    const int count = DefaultReferenceCount(kind);
    const VerificationTally tally = VerifyFormula(formula, *draws, table, kind, count, 40, prediction);
    int hits = 0, misses = 0;
    for (std::size_t r = 38; r >= 1; --r) {
      PredictFromDraw(formula, (*draws)[r].DrawText(), count, kind, table, text);
      ++(PredictionHits(text, (*draws)[r - 1].ActualValue(kind)) ? hits : misses);
    }
    ASSERT_EQ(tally.hits, hits) << formula;
    ASSERT_EQ(tally.misses, misses) << formula;
  }
}

}  // namespace
}  // namespace stellix
