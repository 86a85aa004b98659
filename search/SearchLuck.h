#pragma once
// The search's luck, counted: how many of the candidates a search tried
// would reach its minimum accuracy by luck alone. A random formula whose
// every prediction covers the kind's average share of the items (count ÷
// the kind's items) hits each verified period with that probability, so its
// hits follow a binomial distribution; the expected number of lucky
// candidates is the candidates tried times the chance that such a formula
// exceeds the minimum. A search that lists about as many formulas as luck
// alone gives has found nothing.

#include <cstdint>
#include <string>

#include "domain/PredictKind.h"
#include "search/SearchSettings.h"

namespace stellix {

// The items a kind predicts among: 49 numbers, 12 signs, 5 heads, 10 tails,
// 3 colours.
int KindItems(PredictKind kind);

// count ÷ the kind's items, the count clamped to 1..items.
double AverageShare(PredictKind kind, int count);

// P(a formula predicting the kind's average share in every period exceeds
// the minimum over `verifiedPeriods` periods), by the search's own rule of
// what exceeds the minimum (CandidateSettings::MostMissesToQualify): the
// exact binomial tail. 0 when no tally of that many periods qualifies.
double LuckyQualifyingChance(const CandidateSettings& reading, int verifiedPeriods);

// candidates x LuckyQualifyingChance.
double ExpectedByLuck(std::uint64_t candidates, const CandidateSettings& reading, int verifiedPeriods);

// Whether `listed` is clearly above what luck gives: the number of lucky
// candidates among many is close to Poisson-distributed, and a count of at
// least `listed` from luck alone has a probability below 1 %.
bool ClearlyAboveLuck(std::uint64_t listed, double expected);

// The sentence the search tab's status shows during and after a run:
// "已试 2800 个公式，列出 28 个；纯靠运气约 19.7 个会超过 70%", followed, when
// the listed count is not clearly above the expected one, by
// "，列出的不比运气多" (or "明显多于运气" when it is).
std::string SearchLuckText(std::uint64_t tried, std::uint64_t listed, double expected, double minimum);

}  // namespace stellix
