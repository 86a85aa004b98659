#pragma once
// Verifying one formula over the recent draws, the rule the formula search
// and the history view share: for P periods, each grid row t from P - 1 down
// to 2 is the basis draw and row t - 1 the target draw (P - 2 verified
// periods; none when P is below 3). The prediction made from the basis
// draw's text is a hit when the target's actual value for the kind occurs
// anywhere in it.
//
// Grid row r is element r - 1 of a draw snapshot.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "formula/CompiledFormula.h"
#include "formula/PredictFromDraw.h"
#include "search/PeriodDraws.h"
#include "text/NumberText.h"

namespace stellix {

struct VerifiedPeriod {
  const DrawRecord& basis;
  const DrawRecord& target;
  std::string_view prediction;  // the prediction made from the basis draw
  std::string_view actual;      // the target's actual value for the kind
  bool hit = false;
};

struct VerificationTally {
  int hits = 0;
  int misses = 0;
  int hitRun = 0;   // hits since the last miss
  int missRun = 0;  // misses since the last hit
  // The verification gave up early (see mostMisses): the tally covers only
  // the periods verified so far.
  bool abandoned = false;
};

// Whether a loop over period pairs needs every pair's prediction text, or
// only whether it hits (the text is then left unspecified).
enum class PredictionText { Built, OnlyForHits };

// One pair's prediction from the basis draw and whether the target's actual
// value occurs in it: through the compiled formula when it covers the draw
// (the items are tested, and the text written only when asked for or when
// the actual value needs the text test), else through PredictFromDraw.
// `compiled` is the formula compiled, or not Compiled() when it could not
// be; `items` is the caller's scratch space, reused from pair to pair.
bool PredictPair(const CompiledFormula& compiled, std::string_view formula, const PeriodDraw& basis,
                 const PeriodDraw& target, const NumberAttributeTable& table, const NumberPlaces& places,
                 PredictKind kind, int count, PredictionItems& items, std::string& prediction, PredictionText text);

// The one loop that predicts and counts over period pairs. Pair r predicts
// draw r - 1 (the target, the newer) from draw r (the basis) of the
// snapshot, for r = pairs down to 1: oldest pair first. Each pair's
// prediction is left in `prediction` (the caller's scratch text; unspecified
// with PredictionText::OnlyForHits) and handed to onPair(r, actual, hit),
// where actual is the target's actual value for the kind and hit says
// whether it occurs in the prediction; onPair returns false to stop. The
// draws must hold row `pairs`. A formula's verification runs it over P - 2
// pairs, a plan's over P - 1. The formula is compiled once for all the
// pairs (on the stack, with the items' scratch space: nothing is allocated
// for them).
template <typename OnPair>
void PredictPeriodPairs(std::string_view formula, const PeriodDraws& draws, std::size_t pairs, int count,
                        std::string& prediction, OnPair&& onPair, PredictionText text = PredictionText::Built) {
  CompiledFormula compiled;
  PredictionItems items;
  if (pairs >= 1) compiled.Compile(formula);
  for (std::size_t r = pairs; r >= 1; --r) {
    const PeriodDraw& target = draws[r - 1];
    const bool hit = PredictPair(compiled, formula, draws[r], target, draws.Table(), draws.Places(), draws.Kind(),
                                 count, items, prediction, text);
    if (!onPair(r, std::string_view(target.actual), hit)) return;
  }
}

// The same over the rows of a snapshot, read for this call only.
template <typename OnPair>
void PredictPeriodPairs(std::string_view formula, const DrawRows& draws, std::size_t pairs,
                        const NumberAttributeTable& table, PredictKind kind, int count, std::string& prediction,
                        OnPair&& onPair, PredictionText text = PredictionText::Built) {
  const PeriodDraws read(draws, pairs == 0 ? 0 : pairs + 1, table, kind);
  PredictPeriodPairs(formula, read, pairs, count, prediction, std::forward<OnPair>(onPair), text);
}

// The number of verified periods for P periods over these draws: P - 2,
// P clamped to the draws held, never below 0.
int VerifiedPeriods(int periods, const DrawRows& draws);

// Verifies the formula over `periods` periods (clamped to the draws the
// snapshot holds) and returns the tally. `prediction` is the caller's
// scratch text, reused so that a warm worker allocates nothing. onPeriod,
// when given, sees every period, oldest basis first.
//
// mostMisses, when given, lets the verification give up as soon as the
// misses exceed it (at once when it is negative): a search passes the most
// misses that still allow a qualifying accuracy, so a candidate that can no
// longer qualify costs no further predictions.
VerificationTally VerifyFormula(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                                PredictKind kind, int count, int periods, std::string& prediction,
                                std::optional<int> mostMisses = {},
                                const std::function<void(const VerifiedPeriod&)>& onPeriod = {});
// The same over draws already read (PeriodRows(periods, draws) rows of
// them; a verification never reads past the rows held): what a search's
// workers call for every candidate.
VerificationTally VerifyFormula(std::string_view formula, const PeriodDraws& draws, int count, int periods,
                                std::string& prediction, std::optional<int> mostMisses = {},
                                const std::function<void(const VerifiedPeriod&)>& onPeriod = {});

// The rows a verification of `periods` periods reads.
std::size_t PeriodRows(int periods, const DrawRows& draws);

// 100 x hits / (hits + misses), rounded to two decimals half away from zero
// and held as a float; nothing when no period was verified.
std::optional<float> AccuracyOf(int hits, int misses);
inline std::optional<float> AccuracyOf(const VerificationTally& tally) { return AccuracyOf(tally.hits, tally.misses); }

// The accuracy as the lists show it: the figure text of the float (77.78,
// 80, 100).
inline std::string AccuracyText(float accuracy) { return FigureText(static_cast<double>(accuracy)); }

// The formula's prediction for the draw after the newest one: made from the
// text of grid row 1 (the empty text when there is no draw).
void PredictNext(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table, PredictKind kind,
                 int count, std::string& out);

}  // namespace stellix
