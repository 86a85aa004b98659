#include "search/FormulaVerification.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/AsciiDigit.h"

namespace stellix {

bool PredictPair(const CompiledFormula& compiled, std::string_view formula, const DrawRecord& basis,
                 std::string_view actual, const NumberAttributeTable& table, PredictKind kind, int count,
                 PredictionItems& items, std::string& prediction, PredictionText text) {
  // Only the hit matters and the actual value is a special number: choosing
  // may stop as soon as that number is taken.
  int stopOnceTaken = -1;
  if (text == PredictionText::OnlyForHits && kind == PredictKind::Numbers && actual.size() == 2 &&
      IsAsciiDigit(actual[0]) && IsAsciiDigit(actual[1]))
    stopOnceTaken = (actual[0] - '0') * 10 + (actual[1] - '0');
  DrawNumbers numbers;
  if (compiled.Compiled() && ReadDrawNumbers(basis, numbers) &&
      compiled.Predict(numbers, count, kind, table, items, stopOnceTaken)) {
    const std::optional<bool> hit = ItemsHit(items, actual);
    if (hit && text == PredictionText::OnlyForHits) return *hit;
    prediction.clear();
    AppendPredictionText(items, prediction);
    return hit ? *hit : PredictionHits(prediction, actual);
  }
  PredictFromDraw(formula, basis.DrawText(), count, kind, table, prediction);
  return PredictionHits(prediction, actual);
}

int VerifiedPeriods(int periods, const DrawRows& draws) {
  const long long p = std::min<long long>(periods, static_cast<long long>(draws.size()));
  return static_cast<int>(std::max<long long>(p - 2, 0));
}

VerificationTally VerifyFormula(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                                PredictKind kind, int count, int periods, std::string& prediction,
                                std::optional<int> mostMisses,
                                const std::function<void(const VerifiedPeriod&)>& onPeriod) {
  VerificationTally tally;
  if (mostMisses && *mostMisses < 0) {
    tally.abandoned = true;
    return tally;
  }
  const auto pairs = static_cast<std::size_t>(VerifiedPeriods(periods, draws));
  PredictPeriodPairs(
      formula, draws, pairs, table, kind, count, prediction,
      [&](std::size_t r, std::string_view actual, bool hit) {
        if (hit) {
          ++tally.hits;
          ++tally.hitRun;
          tally.missRun = 0;
        } else {
          ++tally.misses;
          ++tally.missRun;
          tally.hitRun = 0;
        }
        if (onPeriod) onPeriod(VerifiedPeriod{draws[r], draws[r - 1], prediction, actual, hit});
        if (mostMisses && tally.misses > *mostMisses) {
          tally.abandoned = true;
          return false;
        }
        return true;
      },
      onPeriod ? PredictionText::Built : PredictionText::OnlyForHits);
  return tally;
}

std::optional<float> AccuracyOf(int hits, int misses) {
  const long long periods = static_cast<long long>(hits) + misses;
  if (periods <= 0) return std::nullopt;
  // 10000 x hits is exact in a double, so a quotient that lies exactly on a
  // half hundredth stays exact and std::round takes it away from zero.
  const double hundredths = std::round(10000.0 * hits / static_cast<double>(periods));
  return static_cast<float>(hundredths / 100.0);
}

std::string AccuracyText(float accuracy) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(accuracy));
  return buffer;
}

void PredictNext(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table, PredictKind kind,
                 int count, std::string& out) {
  const std::string drawText = draws.empty() ? std::string() : draws.front().DrawText();
  PredictFromDraw(formula, drawText, count, kind, table, out);
}

}  // namespace stellix
