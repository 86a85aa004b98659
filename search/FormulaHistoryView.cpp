/*
 * Builds a formula's history box. VerifyFormula reports each verified period oldest first, and
 * each one becomes both a row and a ChanceTally entry, so the accuracy and its chance note rest on
 * the same periods. The text lists those periods oldest first with CRLF line ends, then the
 * tallies and the next prediction; the row list holds the same periods reversed.
 * RebuildFormulaHistory reads the kind, count and period from the settings for the current number
 * of draws.
 */
#include "search/FormulaHistoryView.h"

#include "search/ChanceLevel.h"
#include "search/FormulaVerification.h"

namespace stellix {

FormulaHistory BuildFormulaHistory(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                                   PredictKind kind, int count, int periods) {
  FormulaHistory history;
  std::string prediction;
  // Periods arrive oldest first; the list holds the newest first.
  std::vector<HistoryRow> oldestFirst;
  ChanceTally chance;
  const VerificationTally tally =
      VerifyFormula(formula, draws, table, kind, count, periods, prediction, std::nullopt,
                    [&](const VerifiedPeriod& period) {
                      // The period's texts are copied into owned strings so that the row outlives
                      // the callback.
                      oldestFirst.push_back(HistoryRow{period.target.period, std::string(period.actual),
                                                       std::string(period.prediction), period.hit});
                      // Coverage is measured against the same target the hit was judged on.
                      chance.Add(period.hit, CoveredNumbers(period.prediction, period.target, kind));
                    });
  history.hits = tally.hits;
  history.misses = tally.misses;
  history.accuracy = AccuracyOf(tally);
  history.chance = chance.Figures();
  PredictNext(formula, draws, table, kind, count, history.next);

  std::string& text = history.text;
  for (const HistoryRow& row : oldestFirst) {
    text += row.period;
    text += " 计划号码： ";
    text += row.prediction;
    text += "  特码：";
    text += row.actual;
    text += "  ";
    text += row.hit ? "√" : "×";
    text += "\r\n";
  }
  text += "\r\n当前正确期数：";
  text += std::to_string(history.hits);
  text += "，错误期数：";
  text += std::to_string(history.misses);
  text += "，当前准确率：";
  // Without an accuracy, the undefined text is shown and no chance note follows.
  if (history.accuracy) {
    text += AccuracyText(*history.accuracy);
    text += "%";
    text += ChanceNoteText(history.chance);
  } else {
    text += kUndefinedAccuracyText;
  }
  text += "\r\n\r\n下期号码：";
  text += history.next;

  history.rows.assign(oldestFirst.rbegin(), oldestFirst.rend());
  return history;
}

FormulaHistory RebuildFormulaHistory(std::string_view formula, const DrawRows& draws, const NumberAttributeTable& table,
                                     SearchSettings& settings, PeriodCount* period) {
  const CandidateSettings read = settings.ReadForCandidate(draws.size());
  if (period != nullptr) *period = read.period;
  return BuildFormulaHistory(formula, draws, table, read.predictKind, read.count, read.period.periods);
}

}  // namespace stellix
