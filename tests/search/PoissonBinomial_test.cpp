#include "search/PoissonBinomial.h"
#include "support/BinomialTail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace stellix {
namespace {

// Tiny cases worked by hand: with chances 0.1, 0.2, 0.3, at least two
// successes = 0.1·0.2·0.7 + 0.1·0.8·0.3 + 0.9·0.2·0.3 + 0.1·0.2·0.3 = 0.098.
TEST(PoissonBinomial, TinyCasesWorkedByHand) {
  struct Case {
    std::vector<double> chances;
    int atLeast;
    double probability;
  };
  const Case cases[] = {
      {{}, 0, 1.0},
      {{}, 1, 0.0},
      {{0.5}, 1, 0.5},
      {{0.5, 0.5}, 1, 0.75},
      {{0.5, 0.5}, 2, 0.25},
      {{0.2, 0.5}, 1, 0.6},
      {{0.2, 0.5}, 2, 0.1},
      {{0.1, 0.2, 0.3}, 2, 0.098},
      {{0.1, 0.2, 0.3}, 3, 0.006},
      {{0.3, 0.3, 0.3}, -1, 1.0},
      {{0.3}, 2, 0.0},
      {{1.0, 0.5}, 2, 0.5},  // a certain trial moves the threshold
      {{1.0, 1.0}, 2, 1.0},
      {{0.0, 0.5}, 2, 0.0},  // an impossible trial can never add a success
      {{0.0, 0.0}, 1, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PoissonBinomialAtLeast(c.chances, c.atLeast), c.probability, 1e-15)
        << c.chances.size() << " trials, at least " << c.atLeast;
  }
}

// Equal chances make the binomial distribution, whose tail the closed form
// gives; a history-sized case checks the recurrence far from the tiny cases,
// including a tail far below the smallest normal-approximation figure.
TEST(PoissonBinomial, EqualChancesGiveTheBinomialTail) {
  const int trials = 4286;
  const double p = 20.0 / 49.0;
  const std::vector<double> chances(trials, p);
  for (int atLeast : {1, 1700, 1749, 1800, 2000, 2300}) {
    const double tail = test::BinomialAtLeast(trials, atLeast, p);
    const double exact = PoissonBinomialAtLeast(chances, atLeast);
    EXPECT_NEAR(exact, tail, 1e-9 * std::max(tail, 1e-300)) << atLeast;
  }
}

}  // namespace
}  // namespace stellix
