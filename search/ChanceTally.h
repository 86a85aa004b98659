#pragma once
// How an accuracy compares with luck: verified periods, each with its chance
// of a hit (the share of the 49 numbers its prediction covers, ChanceLevel),
// give the chance level (the accuracy a blind pick of predictions of the
// same sizes would have on average) and the p-value (the exact probability,
// Poisson-binomial, that such blind picks hit at least as often). Every
// place that shows an accuracy to the player (the found formulas, the
// history box, a plan, a favourite, the back-test) counts it here, so the
// figures agree wherever they are shown.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "domain/PredictKind.h"
#include "search/PeriodDraws.h"

namespace stellix {

struct ChanceFigures {
  int periods = 0;
  int hits = 0;
  std::optional<double> chance;  // 100 x expectedHits / periods; nothing without a period
  double expectedHits = 0;       // the sum of the periods' chances
  double pValue = 1;             // P(at least `hits` hits by chance), exact
};

class ChanceTally {
 public:
  // One verified period: hit or not, and the numbers (of 49) its
  // prediction covers.
  void Add(bool hit, int covered);
  ChanceFigures Figures() const;

 private:
  std::vector<double> chances_;
  long long coveredSum_ = 0;
  int hits_ = 0;
};

// The chance figures of one formula over the periods the search verifies it
// on for P = `periods` (FormulaVerification's pairs, P clamped to the draws
// held): the figures of a listed row and of the history box.
ChanceFigures VerifiedChance(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                             PredictKind kind, int count, int periods);
// The same on rows the caller has read already (the search's worker keeps
// them for its candidates): `read` holds the PeriodRows of `periods` over
// `draws`, the draws it was read from.
ChanceFigures VerifiedChance(std::string_view formula, const PeriodDraws& read, const DrawRows& draws, int count,
                             int periods);

// A chance level as the windows show it: "40.82%".
std::string ChancePercentText(double chance);
// A p-value as the windows show it: two significant digits ("0.031",
// "0.41", "1"), and "<0.001" below a thousandth.
std::string ShortPValueText(double pValue);
// What follows an accuracy in the history box and the plan's status line:
// "（机会水平 40.82%，p 0.031）"; empty without a verified period.
std::string ChanceNoteText(const ChanceFigures& figures);

}  // namespace stellix
