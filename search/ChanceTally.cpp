/*
 * Gathers one hit flag and one covered count per verified period and turns them into
 * ChanceFigures. Add stores each period's chance (covered / 49) together with an integer covered
 * sum, and Figures derives the chance level and the Poisson-binomial p-value from those. Both
 * VerifiedChance overloads run PredictPeriodPairs over the verified pairs and measure coverage
 * against draws[r - 1], the row newer than the prediction's source row r. The text helpers format
 * the figures for the windows.
 */
#include "search/ChanceTally.h"

#include <cstdio>

#include "search/ChanceLevel.h"
#include "search/FormulaVerification.h"
#include "search/PoissonBinomial.h"

namespace stellix {

void ChanceTally::Add(bool hit, int covered) {
  // Each period's own chance is kept for the p-value, which needs every probability and not only
  // their sum.
  chances_.push_back(static_cast<double>(covered) / kBallNumbers);
  coveredSum_ += covered;
  if (hit) ++hits_;
}

ChanceFigures ChanceTally::Figures() const {
  ChanceFigures figures;
  figures.periods = static_cast<int>(chances_.size());
  figures.hits = hits_;
  // The covered counts are whole numbers, so their sum is exact and the
  // figures do not depend on the order of a floating sum.
  figures.expectedHits = static_cast<double>(coveredSum_) / kBallNumbers;
  // Example: covered counts 20, 20 and 10 give expectedHits 50 / 49 ≈ 1.020 and a chance of 100 ×
  // 1.020 / 3 ≈ 34.01; with no period, chance stays empty.
  if (figures.periods > 0) figures.chance = 100.0 * figures.expectedHits / figures.periods;
  figures.pValue = PoissonBinomialAtLeast(chances_, hits_);
  return figures;
}

ChanceFigures VerifiedChance(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                             PredictKind kind, int count, int periods) {
  ChanceTally tally;
  std::string prediction;
  const auto pairs = static_cast<std::size_t>(VerifiedPeriods(periods, draws));
  PredictPeriodPairs(formula, draws, pairs, table, kind, count, prediction,
                     [&](std::size_t r, std::string_view, bool hit) {
                       tally.Add(hit, CoveredNumbers(prediction, draws[r - 1], kind));
                       return true;
                     });
  return tally.Figures();
}

ChanceFigures VerifiedChance(std::string_view formula, const PeriodDraws& read, const DrawRows& draws, int count,
                             int periods) {
  ChanceTally tally;
  std::string prediction;
  const auto pairs = static_cast<std::size_t>(VerifiedPeriods(periods, draws));
  PredictPeriodPairs(formula, read, pairs, count, prediction, [&](std::size_t r, std::string_view, bool hit) {
    tally.Add(hit, CoveredNumbers(prediction, draws[r - 1], read.Kind()));
    return true;
  });
  return tally.Figures();
}

std::string ChancePercentText(double chance) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f%%", chance);
  return buffer;
}

std::string ShortPValueText(double pValue) {
  if (pValue < 0.001) return "<0.001";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2g", pValue);
  return buffer;
}

std::string ChanceNoteText(const ChanceFigures& figures) {
  if (!figures.chance) return {};
  return "（机会水平 " + ChancePercentText(*figures.chance) + "，p " + ShortPValueText(figures.pValue) + "）";
}

}  // namespace stellix
