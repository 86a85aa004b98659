#include "search/FormulaVerification.h"

#include <algorithm>
#include <cmath>

#include "text/AsciiDigit.h"

namespace stellix {

bool PredictPair(const CompiledFormula& compiled, std::string_view formula, const PeriodDraw& basis,
                 const PeriodDraw& target, const NumberAttributeTable& table, const NumberPlaces& places,
                 PredictKind kind, int count, PredictionItems& items, std::string& prediction, PredictionText text) {
  // Only the hit matters and the actual value is one item: a special number
  // is followed through the takes and a sign found in the sign order, or,
  // for the other kinds (and where that cannot decide), the items are
  // chosen, stopping as soon as the special number is taken.
  const bool onlyTheHit = text == PredictionText::OnlyForHits && target.item.shape == ActualItem::Shape::Item;
  const int stopOnceTaken = onlyTheHit && kind == PredictKind::Numbers ? target.item.code : -1;
  // Heads, tails and colours read only the first few keys, which the value
  // alone mostly gives, and a sign among those keys is placed by them: the
  // rest of the keys are gathered only when the choosing reads further.
  const bool leadingKeys = onlyTheHit && kind != PredictKind::Numbers;
  KeyChars keys;
  if (compiled.Compiled() && basis.numbersRead &&
      compiled.Mix(basis.numbers, table, keys,
                   leadingKeys ? CompiledFormula::MixReach::LeadingKeys : CompiledFormula::MixReach::AllKeys)) {
    if (onlyTheHit && kind != PredictKind::Tail) {
      const int code = target.item.code;
      const auto listed = [&]() -> std::optional<bool> {
        switch (kind) {
          case PredictKind::Numbers:
            return SpecialNumberTaken(keys, count, places, code);
          case PredictKind::Zodiac:
            return SignListed(keys, count, places, code);
          case PredictKind::Head:
            return HeadListed(keys, count, code);
          case PredictKind::Colour:
            return ColourListed(keys, count, code);
          case PredictKind::Tail:
            break;
        }
        return std::nullopt;
      };
      std::optional<bool> hit = listed();
      if (!hit && !keys.complete) {
        compiled.CompleteMix(basis.numbers, table, keys);
        hit = listed();
      }
      if (hit) return *hit;
    }
    ChoosePredictionItems(keys, kind, count, table, items, stopOnceTaken);
    if (!keys.complete && items.furthestKey > keys.count) {
      compiled.CompleteMix(basis.numbers, table, keys);
      ChoosePredictionItems(keys, kind, count, table, items, stopOnceTaken);
    }
    const std::optional<bool> hit = ItemsHit(items, target.item);
    if (hit && text == PredictionText::OnlyForHits) return *hit;
    prediction.clear();
    AppendPredictionText(items, prediction);
    return hit ? *hit : PredictionHits(prediction, target.actual);
  }
  PredictFromDraw(formula, basis.record->DrawText(), count, kind, table, prediction);
  return PredictionHits(prediction, target.actual);
}

int VerifiedPeriods(int periods, const DrawRows& draws) {
  const long long p = std::min<long long>(periods, static_cast<long long>(draws.size()));
  return static_cast<int>(std::max<long long>(p - 2, 0));
}

std::size_t PeriodRows(int periods, const DrawRows& draws) {
  const auto pairs = static_cast<std::size_t>(VerifiedPeriods(periods, draws));
  return pairs == 0 ? 0 : pairs + 1;
}

VerificationTally VerifyFormula(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                                PredictKind kind, int count, int periods, std::string& prediction,
                                std::optional<int> mostMisses,
                                const std::function<void(const VerifiedPeriod&)>& onPeriod) {
  return VerifyFormula(formula, PeriodDraws(draws, PeriodRows(periods, draws), table, kind), count, periods, prediction,
                       mostMisses, onPeriod);
}

VerificationTally VerifyFormula(std::string_view formula, const PeriodDraws& read, int count, int periods,
                                std::string& prediction, std::optional<int> mostMisses,
                                const std::function<void(const VerifiedPeriod&)>& onPeriod) {
  const DrawRows& draws = read.Draws();
  VerificationTally tally;
  if (mostMisses && *mostMisses < 0) {
    tally.abandoned = true;
    return tally;
  }
  // Never more pairs than the rows read hold.
  const std::size_t pairs =
      std::min(static_cast<std::size_t>(VerifiedPeriods(periods, draws)), read.size() == 0 ? 0 : read.size() - 1);
  PredictPeriodPairs(
      formula, read, pairs, count, prediction,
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

void PredictNext(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table, PredictKind kind,
                 int count, std::string& out) {
  // Through the compiled formula where it covers the draw (the same text,
  // without parsing the formula again): a search writes this for every
  // listed row.
  if (!draws.empty()) {
    CompiledFormula compiled;
    DrawNumbers numbers;
    PredictionItems items;
    if (compiled.Compile(formula) && ReadDrawNumbers(draws.front(), numbers) &&
        compiled.Predict(numbers, count, kind, table, items)) {
      out.clear();
      AppendPredictionText(items, out);
      return;
    }
  }
  const std::string drawText = draws.empty() ? std::string() : draws.front().DrawText();
  PredictFromDraw(formula, drawText, count, kind, table, out);
}

}  // namespace stellix
