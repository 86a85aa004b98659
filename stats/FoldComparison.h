#pragma once
// Did the listed formulas beat random ones? The walk-forward's folds hide
// different draws, so each fold gives one independent difference "listed
// minus control" of the out-of-sample accuracies. Two one-sided tests on
// those F differences ask whether the listed formulas do better:
//
// - the sign test: of the folds with a difference other than zero, how
//   likely luck (each side with probability 1/2) gives at least as many
//   positive ones;
// - Student's t-test: t = mean ÷ (standard deviation ÷ √F) with F - 1
//   degrees of freedom, the probability of a t at least this large.
//
// Unlike the pooled p-value over every formula's periods, these treat only
// the folds as independent, which they are.

#include <optional>
#include <span>
#include <string>

namespace stellix {

struct FoldComparison {
  int folds = 0;                         // differences given
  std::optional<double> meanDifference;  // in percentage points; nothing without a fold
  int positive = 0;                      // folds where the listed formulas did better
  int negative = 0;                      // ... worse
  double signPValue = 1;                 // one-sided sign test
  std::optional<double> t;               // nothing for fewer than two folds, or no spread at all
  double tPValue = 1;                    // one-sided t-test; 1 when t is undefined
};

FoldComparison CompareFolds(std::span<const double> differences);

// P(T >= t) for Student's t with `degrees` degrees of freedom (at least 1).
double StudentTUpperTail(double t, double degrees);

// The verdict in plain words, on the t-test's p-value (the sign test's when
// no t is defined): "列出的公式在样本外不比随机公式好（p 0.41）" when it is
// 0.05 or more, else "列出的公式在样本外比随机公式好（p 0.012）".
std::string FoldVerdictText(const FoldComparison& comparison);

}  // namespace stellix
