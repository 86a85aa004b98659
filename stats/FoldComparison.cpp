/*
 * Runs the two one-sided tests on the fold differences: CompareFolds counts signs, gives each
 * nonzero fold a fair coin for the sign test through PoissonBinomialAtLeast, and, with at least
 * two folds and some spread, forms a t statistic. StudentTUpperTail turns t into a tail
 * probability through the regularised incomplete beta function, which a modified Lentz continued
 * fraction evaluates. FoldVerdictText then reads the t-test's p-value when a t exists, else the
 * sign test's.
 */
#include "stats/FoldComparison.h"

#include <cmath>
#include <limits>
#include <vector>

#include "search/ChanceTally.h"
#include "search/PoissonBinomial.h"

namespace stellix {
namespace {

// The continued fraction of the regularised incomplete beta function
// (modified Lentz), converging quickly for x < (a + 1) / (a + b + 2).
double BetaContinuedFraction(double a, double b, double x) {
  // kTiny replaces any denominator that would reach zero; kEpsilon ends the loop once a full step
  // changes h by a relative amount below it.
  constexpr double kTiny = 1e-300;
  constexpr double kEpsilon = 1e-15;
  const double qab = a + b;
  const double qap = a + 1;
  const double qam = a - 1;
  double c = 1;
  double d = 1 - qab * x / qap;
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1 / d;
  double h = d;
  // Each pass applies one even and one odd term of the fraction; after 1000 passes h is returned
  // as it stands.
  for (int m = 1; m <= 1000; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1) < kEpsilon) break;
  }
  return h;
}

// I_x(a, b), the regularised incomplete beta function.
double RegularisedBeta(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double front =
      std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
  // The symmetry I_x(a, b) = 1 - I_{1-x}(b, a) keeps the fraction on the side where it converges;
  // for 4 degrees and t = 2, x = 0.5 lies below 3 / 4.5, so the direct branch runs.
  if (x < (a + 1) / (a + b + 2)) return front * BetaContinuedFraction(a, b, x) / a;
  return 1 - front * BetaContinuedFraction(b, a, 1 - x) / b;
}

}  // namespace

double StudentTUpperTail(double t, double degrees) {
  if (std::isinf(t)) return t > 0 ? 0.0 : 1.0;
  // P(|T| >= |t|) = I_{v / (v + t^2)}(v / 2, 1 / 2); each side is half of it.
  const double bothSides = RegularisedBeta(degrees / 2, 0.5, degrees / (degrees + t * t));
  // For t = 0, x is 1, both sides give 1 and the result is 0.5; a negative t takes the whole upper
  // half plus part of the lower.
  return t >= 0 ? bothSides / 2 : 1 - bothSides / 2;
}

FoldComparison CompareFolds(std::span<const double> differences) {
  FoldComparison comparison;
  comparison.folds = static_cast<int>(differences.size());
  // No folds leave meanDifference empty and both p-values at 1.
  if (differences.empty()) return comparison;
  double sum = 0;
  for (double d : differences) {
    sum += d;
    if (d > 0) ++comparison.positive;
    if (d < 0) ++comparison.negative;
  }
  const double n = static_cast<double>(differences.size());
  const double mean = sum / n;
  comparison.meanDifference = mean;

  // Ties carry no sign and are left out, as the sign test does.
  const std::vector<double> halves(static_cast<std::size_t>(comparison.positive + comparison.negative), 0.5);
  // Example: 5 positive, 1 negative and 2 zero differences give six halves and P(at least 5 of 6)
  // = 7/64, about 0.109.
  comparison.signPValue = PoissonBinomialAtLeast(halves, comparison.positive);

  if (differences.size() >= 2) {
    double squares = 0;
    for (double d : differences) squares += (d - mean) * (d - mean);
    // Sample standard deviation with n - 1; for 2, 4, 6 it is 2, so t = 4 / (2 / √3), about 3.46,
    // on 2 degrees.
    const double deviation = std::sqrt(squares / (n - 1));
    // Equal differences give zero spread, leaving t empty and tPValue at 1.
    if (deviation > 0) {
      comparison.t = mean / (deviation / std::sqrt(n));
      comparison.tPValue = StudentTUpperTail(*comparison.t, n - 1);
    }
  }
  return comparison;
}

std::string FoldVerdictText(const FoldComparison& comparison) {
  const double p = comparison.t ? comparison.tPValue : comparison.signPValue;
  const std::string figure = "（p " + ShortPValueText(p) + "）";
  // Only a p strictly below 0.05 reads as better.
  if (p < 0.05) return "列出的公式在样本外比随机公式好" + figure;
  return "列出的公式在样本外不比随机公式好" + figure;
}

}  // namespace stellix
