#pragma once
// The reference the tests hold tail probabilities to: P(X >= atLeast) for X
// binomial with `trials` trials of chance p, summed term by term from the
// smallest term up, each term in logarithms, so that it holds for a whole
// history's trials and for tails far below what a double's powers reach.

#include <cmath>

namespace stellix::test {

inline double BinomialAtLeast(int trials, int atLeast, double p) {
  if (atLeast <= 0) return 1.0;
  if (atLeast > trials || p <= 0) return 0.0;
  if (p >= 1) return 1.0;
  double tail = 0;
  for (int k = trials; k >= atLeast; --k)
    tail += std::exp(std::lgamma(trials + 1.0) - std::lgamma(k + 1.0) - std::lgamma(trials - k + 1.0) +
                     k * std::log(p) + (trials - k) * std::log1p(-p));
  return tail;
}

}  // namespace stellix::test
