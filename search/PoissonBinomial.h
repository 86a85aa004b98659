#pragma once
// The exact distribution of the number of successes among independent
// trials of unequal probabilities (the Poisson-binomial distribution): how
// likely chance alone gives at least so many hits, period by period at the
// chance level of each.

#include <span>

namespace stellix {

// P(at least `atLeast` of the trials succeed), trial i succeeding with
// probability chances[i] (each clamped to 0..1). 1 for atLeast <= 0, 0 for
// more than there are trials. Computed exactly by the recurrence over the
// trials, with every count of atLeast or more successes held as one
// absorbing state, so the tail is a sum of positive terms (no 1 - x
// cancellation for small p-values): time trials x atLeast, memory atLeast.
double PoissonBinomialAtLeast(std::span<const double> chances, int atLeast);

}  // namespace stellix
