/*
 * Counts the luck in a search: a random formula hits each period with its count over the kind's
 * items, the binomial tail gives its chance to qualify, and that chance times the candidates tried
 * is tested against the listed count to build the status text.
 */
#include "search/SearchLuck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "search/PoissonBinomial.h"
#include "text/NumberText.h"

namespace stellix {

int KindItems(PredictKind kind) {
  switch (kind) {
    case PredictKind::Numbers:
      return 49;
    case PredictKind::Zodiac:
      return 12;
    case PredictKind::Head:
      return 5;
    case PredictKind::Tail:
      return 10;
    case PredictKind::Colour:
      return 3;
  }
  return 49;
}

double AverageShare(PredictKind kind, int count) {
  const int items = KindItems(kind);
  // A count of 20 among 49 numbers gives 20/49 ≈ 0.408; a count of 0 reads as 1.
  return static_cast<double>(std::clamp(count, 1, items)) / items;
}

double LuckyQualifyingChance(const CandidateSettings& reading, int verifiedPeriods) {
  if (verifiedPeriods <= 0) return 0;
  const int mostMisses = reading.MostMissesToQualify(verifiedPeriods);
  // A negative allowance means even a perfect tally cannot qualify.
  if (mostMisses < 0) return 0;
  // Equal chances make the Poisson-binomial tail the binomial one, computed
  // by the same exact sum of positive terms.
  const std::vector<double> chances(static_cast<std::size_t>(verifiedPeriods),
                                    AverageShare(reading.predictKind, reading.count));
  // Hits needed are the periods minus the misses allowed, e.g. 30 periods allowing 9 misses needs
  // 21 hits.
  return PoissonBinomialAtLeast(chances, verifiedPeriods - mostMisses);
}

double ExpectedByLuck(std::uint64_t candidates, const CandidateSettings& reading, int verifiedPeriods) {
  return static_cast<double>(candidates) * LuckyQualifyingChance(reading, verifiedPeriods);
}

bool ClearlyAboveLuck(std::uint64_t listed, double expected) {
  if (listed == 0) return false;
  // With nothing expected by luck, any listed formula is above it.
  if (expected <= 0) return true;
  // P(X >= listed) for X ~ Poisson(expected): 1 - the sum of the terms below
  // listed, each term from the one before it.
  double term = std::exp(-expected);
  double below = 0;
  // Sums e^-λ λ^k/k! for k from 0 below listed, one loop pass per term.
  for (std::uint64_t k = 0; k < listed; ++k) {
    below += term;
    term *= expected / static_cast<double>(k + 1);
  }
  return 1.0 - below < 0.01;
}

std::string SearchLuckText(std::uint64_t tried, std::uint64_t listed, double expected, double minimum) {
  char luck[32];
  std::snprintf(luck, sizeof luck, "%.1f", expected);
  std::string text = "已试 " + std::to_string(tried) + " 个公式，列出 " + std::to_string(listed) + " 个；纯靠运气约 " +
                     luck + " 个会超过 " + WriteNumber(minimum) + "%";
  text += ClearlyAboveLuck(listed, expected) ? "，明显多于运气" : "，列出的不比运气多";
  return text;
}

}  // namespace stellix
