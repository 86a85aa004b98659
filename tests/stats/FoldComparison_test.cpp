#include "stats/FoldComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "search/ChanceTally.h"

namespace stellix {
namespace {

// Closed forms of Student's t: one degree of freedom is the Cauchy
// distribution, P(T >= t) = 1/2 - atan(t)/pi; two give
// P(T >= t) = 1/2 - t / (2 sqrt(t^2 + 2)). Beyond those, the tables'
// one-sided 5 % and 2.5 % points.
TEST(FoldComparison, StudentTailMatchesClosedFormsAndTables) {
  for (double t : {-2.0, -0.5, 0.0, 0.3, 1.0, 4.0, 30.0}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(StudentTUpperTail(t, 1), 0.5 - std::atan(t) / M_PI, 1e-12);
    EXPECT_NEAR(StudentTUpperTail(t, 2), 0.5 - t / (2 * std::sqrt(t * t + 2)), 1e-12);
  }
  EXPECT_NEAR(StudentTUpperTail(2.132, 4), 0.05, 5e-5);
  EXPECT_NEAR(StudentTUpperTail(2.093, 19), 0.025, 5e-5);
  EXPECT_NEAR(StudentTUpperTail(1.729, 19), 0.05, 5e-5);
}

// Five folds worked by hand: differences 2, -1, 3, 4, 0. Signs: 3 above,
// 1 below, 1 tie left out, so the sign test is P(X >= 3), X ~ B(4, 1/2) =
// 5/16. Mean 1.6; squared deviations 0.16 + 6.76 + 1.96 + 5.76 + 2.56 =
// 17.2, variance 17.2 / 4 = 4.3, t = 1.6 / sqrt(4.3 / 5) = 1.725324...
TEST(FoldComparison, HandWorkedFolds) {
  const std::vector<double> differences = {2, -1, 3, 4, 0};
  const FoldComparison c = CompareFolds(differences);
  EXPECT_EQ(c.folds, 5);
  ASSERT_TRUE(c.meanDifference.has_value());
  EXPECT_DOUBLE_EQ(*c.meanDifference, 1.6);
  EXPECT_EQ(c.positive, 3);
  EXPECT_EQ(c.negative, 1);
  EXPECT_NEAR(c.signPValue, 5.0 / 16.0, 1e-12);
  ASSERT_TRUE(c.t.has_value());
  EXPECT_NEAR(*c.t, 1.6 / std::sqrt(4.3 / 5), 1e-12);
  EXPECT_NEAR(c.tPValue, StudentTUpperTail(1.6 / std::sqrt(4.3 / 5), 4), 1e-15);
  EXPECT_GT(c.tPValue, 0.05);  // between the tables' 10 % (1.533) and 5 % (2.132) points
  EXPECT_LT(c.tPValue, 0.10);
  EXPECT_EQ(FoldVerdictText(c), "列出的公式在样本外不比随机公式好（p " + ShortPValueText(c.tPValue) + "）");
}

TEST(FoldComparison, ClearlyBetterListsGetTheOtherVerdictAndDegenerateFoldsNoT) {
  const std::vector<double> better = {5, 6, 4, 7, 5, 6, 5, 8};
  const FoldComparison b = CompareFolds(better);
  EXPECT_NEAR(b.signPValue, 1.0 / 256, 1e-15);
  EXPECT_LT(b.tPValue, 1e-4);
  EXPECT_EQ(FoldVerdictText(b).rfind("列出的公式在样本外比随机公式好", 0), 0u) << FoldVerdictText(b);

  // One fold, or folds without any spread, have no t: the verdict then
  // rests on the sign test.
  const std::vector<double> one = {3};
  EXPECT_FALSE(CompareFolds(one).t.has_value());
  EXPECT_DOUBLE_EQ(CompareFolds(one).signPValue, 0.5);
  const std::vector<double> same = {-2, -2, -2};
  const FoldComparison s = CompareFolds(same);
  EXPECT_FALSE(s.t.has_value());
  EXPECT_DOUBLE_EQ(s.signPValue, 1.0);
  EXPECT_EQ(CompareFolds({}).meanDifference, std::nullopt);
}

}  // namespace
}  // namespace stellix
