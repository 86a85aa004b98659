#include "search/PoissonBinomial.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace stellix {

double PoissonBinomialAtLeast(std::span<const double> chances, int atLeast) {
  if (atLeast <= 0) return 1.0;
  // Certain trials only move the threshold; impossible ones change nothing.
  std::vector<double> uncertain;
  uncertain.reserve(chances.size());
  for (double p : chances) {
    const double clamped = std::clamp(p, 0.0, 1.0);
    if (clamped >= 1.0) {
      --atLeast;
    } else if (clamped > 0.0) {
      uncertain.push_back(clamped);
    }
  }
  if (atLeast <= 0) return 1.0;
  if (static_cast<std::size_t>(atLeast) > uncertain.size()) return 0.0;

  // mass[k] = P(k successes so far) for k < atLeast; mass[atLeast] = P(at
  // least atLeast so far). After i trials only k <= i can hold mass.
  const auto top = static_cast<std::size_t>(atLeast);
  std::vector<double> mass(top + 1, 0.0);
  mass[0] = 1.0;
  std::size_t reach = 0;  // the highest k that may hold mass
  for (double p : uncertain) {
    const double q = 1.0 - p;
    // Highest count below the threshold to update, from its old value.
    const std::size_t from = std::min(reach, top - 1);
    if (reach == top) {
      mass[top] += mass[top - 1] * p;
    } else {
      mass[reach + 1] = mass[reach] * p;
      ++reach;
    }
    for (std::size_t k = from; k >= 1; --k) mass[k] = mass[k] * q + mass[k - 1] * p;
    mass[0] *= q;
  }
  return std::min(mass[top], 1.0);
}

}  // namespace stellix
