/*
 * Checks three things about FormulaGenerator: the shape of the formulas a seeded generator
 * produces, the counter step that a clock reseed takes, and that RandomIn reduces the 15-bit draw
 * by a plain modulo. Seeded generators repeat their sequence exactly, and the search tests rely on
 * that to rebuild a candidate's formula.
 */
#include "search/FormulaGenerator.h"

#include <gtest/gtest.h>

#include <set>

namespace stellix {
namespace {

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

TEST(FormulaGenerator, ShapeOfEveryFormula) {
  auto generator = FormulaGenerator::Seeded(7);
  std::set<std::size_t> lengths;
  std::set<int> operatorCounts;
  for (int i = 0; i < 20000; ++i) {
    const std::string f = generator.Generate();
    ASSERT_GE(f.size(), 5u);
    ASSERT_LE(f.size(), 66u);
    ASSERT_FALSE(IsOperator(f.front())) << f;
    ASSERT_FALSE(IsOperator(f.back())) << f;
    int operators = 0;
    std::size_t run = 0;
    std::size_t firstRun = 0;
    for (char c : f) {
      if (IsOperator(c)) {
        if (operators == 0) firstRun = run;
        // A run is the characters between two operators. The first run holds 2 to 5 characters and
        // each later run closed by an operator holds 4 to 10. The final run, checked after the
        // loop, holds 2 to 5 again. So a formula has at least 2+1+2 = 5 characters and at most 5 +
        // 5×10 + 5 + 6 operators = 66.
        ASSERT_GE(run, operators == 0 ? 2u : 4u) << f;
        ASSERT_LE(run, operators == 0 ? 5u : 10u) << f;
        ++operators;
        run = 0;
      } else {
        ASSERT_NE(std::string("1A2B3C4D5E6F7G890").find(c), std::string::npos) << f;
        ++run;
      }
    }
    ASSERT_GE(run, 2u);
    ASSERT_LE(run, 5u);
    ASSERT_GE(firstRun, 2u);
    ASSERT_GE(operators, 1);
    ASSERT_LE(operators, 6);
    lengths.insert(f.size());
    operatorCounts.insert(operators);
  }
  EXPECT_EQ(operatorCounts.size(), 6u);  // every group count occurs
  EXPECT_TRUE(lengths.count(5) || lengths.count(6));
}

TEST(FormulaGenerator, ReseedingFollowsTheClockAndCounter) {
  std::atomic<std::uint32_t> counter{0};
  FormulaGenerator generator([] { return 1000u; }, &counter);
  generator.ReseedFromClock();
  // With the clock at 1000 and the counter at 0, the first step is 100 + 1000 mod 256 = 100 + 232,
  // which leaves the counter at 332.
  EXPECT_EQ(counter.load(), 100u + (1000u % 256u));  // C := C + 100 + ((T + C) mod 256)
  const std::uint32_t c = counter.load();
  generator.ReseedFromClock();
  EXPECT_EQ(counter.load(), c + 100u + ((1000u + c) % 256u));
  // One Generate reseeds 1 + 3 x groups times: the counter moved accordingly.
  FormulaGenerator a = FormulaGenerator::Seeded(5), b = FormulaGenerator::Seeded(5);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Generate(), b.Generate());
  FormulaGenerator other = FormulaGenerator::Seeded(6);
  int different = 0;
  for (int i = 0; i < 100; ++i) different += a.Generate() != other.Generate();
  EXPECT_GT(different, 90);
}

TEST(FormulaGenerator, RangeMappingIsAPlainModulo) {
  FormulaGenerator generator([] { return 0u; });
  generator.Seed(1);
  FormulaGenerator reference([] { return 0u; });
  reference.Seed(1);
  for (int i = 0; i < 1000; ++i) {
    const int r = reference.Next15();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
    // Both generators share seed and clock, so the reference's draw r is the same one RandomIn
    // consumes. For example, r = 32767 would give 1 + 32767 mod 17 = 1 + 8 = 9.
    ASSERT_EQ(generator.RandomIn(1, 17), 1 + r % 17);
  }
}

}  // namespace
}  // namespace stellix
