/*
 * Back-tests one formula over a range of period pairs and gathers a record and totals for each
 * period. RunBacktest sizes the range with VerifiedPeriods and drives BacktestPairs. BacktestPairs
 * wraps PredictPeriodPairs and adds the count of numbers each prediction covers. Each period then
 * feeds BacktestTotals and a sliding window that yields the rolling accuracy and chance.
 * BacktestCsv writes the stored periods out, and BacktestFormulaProblem checks a typed formula
 * before any run.
 */
#include "stats/Backtest.h"

#include <algorithm>
#include <deque>

#include "formula/FormulaEvaluator.h"
#include "search/FormulaVerification.h"
#include "search/ChanceLevel.h"
#include "stats/StatCsv.h"

namespace stellix {

// Each period goes into the chance tally, and a hit ends the miss run while a miss ends the hit
// run. Example: hit, hit, miss, hit leaves hitRun_ 1, longestHitRun_ 2 and longestMissRun_ 1.
void BacktestTotals::Add(bool hit, int covered) {
  chance_.Add(hit, covered);
  if (hit) {
    ++hits_;
    ++hitRun_;
    missRun_ = 0;
  } else {
    ++misses_;
    ++missRun_;
    hitRun_ = 0;
  }
  longestHitRun_ = std::max(longestHitRun_, hitRun_);
  longestMissRun_ = std::max(longestMissRun_, missRun_);
}

BacktestSummary BacktestTotals::Summary() const {
  BacktestSummary summary;
  summary.periods = hits_ + misses_;
  summary.hits = hits_;
  summary.misses = misses_;
  summary.accuracy = AccuracyOf(hits_, misses_);
  const ChanceFigures chance = chance_.Figures();
  summary.expectedHits = chance.expectedHits;
  summary.chance = chance.chance;
  summary.pValue = chance.pValue;
  summary.longestHitRun = longestHitRun_;
  summary.longestMissRun = longestMissRun_;
  return summary;
}

void BacktestPairs(std::string_view formula, const DrawRows& rows, std::size_t pairs, const NumberAttributeTable& table,
                   PredictKind kind, int count, const BacktestPeriodSink& onPeriod) {
  std::string prediction;
  PredictPeriodPairs(formula, rows, pairs, table, kind, count, prediction,
                     [&](std::size_t r, std::string_view actual, bool hit) {
                       // The target is rows[r - 1], the draw after basis rows[r]. prediction is
                       // the buffer handed to PredictPeriodPairs, read here by reference for this
                       // pair.
                       const DrawRecord& target = rows[r - 1];
                       onPeriod(target, prediction, actual, hit, CoveredNumbers(prediction, target, kind));
                       return true;
                     });
}

BacktestResult RunBacktest(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                           PredictKind kind, int count, int drawCount, int window) {
  // Clamping to 1 keeps the rolling chance's divisor above zero and lets the window ever fill.
  window = std::max(window, 1);
  BacktestResult result;
  BacktestTotals totals;
  const auto pairs = static_cast<std::size_t>(VerifiedPeriods(drawCount, draws));
  result.periods.reserve(pairs);
  // The window's hits and covered sum, kept as the window moves.
  std::deque<std::pair<bool, int>> inWindow;
  int windowHits = 0;
  long long windowCovered = 0;
  BacktestPairs(formula, draws, pairs, table, kind, count,
                [&](const DrawRecord& target, std::string_view prediction, std::string_view actual, bool hit,
                    int covered) {
                  totals.Add(hit, covered);
                  inWindow.emplace_back(hit, covered);
                  windowHits += hit ? 1 : 0;
                  windowCovered += covered;
                  // Once the deque grows past window, the oldest entry's hit and covered values
                  // are subtracted. The deque therefore never holds more than window periods.
                  // Example: with window 3, the 4th period drops the 1st.
                  if (inWindow.size() > static_cast<std::size_t>(window)) {
                    windowHits -= inWindow.front().first ? 1 : 0;
                    windowCovered -= inWindow.front().second;
                    inWindow.pop_front();
                  }
                  BacktestPeriod& period = result.periods.emplace_back();
                  period.period = target.period;
                  period.prediction = std::string(prediction);
                  period.actual = std::string(actual);
                  period.hit = hit;
                  period.covered = covered;
                  // Rolling figures appear only once the window is full, so the first window - 1
                  // periods leave them empty. Example: window 5 with a covered sum of 60 gives 100
                  // × 60 / (49 × 5) ≈ 24.49.
                  if (inWindow.size() == static_cast<std::size_t>(window)) {
                    period.rollingAccuracy = AccuracyOf(windowHits, window - windowHits);
                    period.rollingChance = 100.0 * static_cast<double>(windowCovered) / (kBallNumbers * window);
                  }
                });
  result.summary = totals.Summary();
  return result;
}

std::string BacktestCsv(const BacktestResult& result) {
  // The hit text and the covered count are appended without AppendCsvField because they hold no
  // comma, quote or line break.
  std::string out(kUtf8ByteOrderMark);
  for (std::size_t column = 0; column < kBacktestHeaders.size(); ++column) {
    if (column > 0) out += ',';
    AppendCsvField(out, kBacktestHeaders[column]);
  }
  out += "\r\n";
  for (const BacktestPeriod& period : result.periods) {
    AppendCsvField(out, period.period);
    out += ',';
    AppendCsvField(out, period.prediction);
    out += ',';
    AppendCsvField(out, period.actual);
    out += ',';
    out += BacktestHitText(period.hit);
    out += ',';
    out += std::to_string(period.covered);
    out += "\r\n";
  }
  return out;
}

std::optional<std::string> BacktestFormulaProblem(std::string_view formula) {
  // A formula made only of spaces, tabs or line breaks counts as empty.
  if (formula.find_first_not_of(" \t\r\n") == std::string_view::npos) return "the formula is empty";
  if (formula.size() > kLongestBacktestFormula)
    return "the formula is longer than " + std::to_string(kLongestBacktestFormula) + " bytes";
  // The letters stand for two-digit numbers; any will do to see whether the
  // expression reads.
  std::string sample(formula);
  std::string withNumbers;
  withNumbers.reserve(sample.size() * 2);
  // Each letter A..G or a..g becomes "10", so "A+b" is evaluated as "10+10". All other bytes pass
  // through unchanged.
  for (char c : sample) {
    if ((c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g')) {
      withNumbers += "10";
    } else {
      withNumbers += c;
    }
  }
  FormulaEvaluator evaluator;
  evaluator.Evaluate(withNumbers);
  // Only the evaluator's error text is checked; the value it computes is discarded.
  if (!evaluator.error().empty()) return "the formula is malformed (" + evaluator.error() + ")";
  return std::nullopt;
}

}  // namespace stellix
