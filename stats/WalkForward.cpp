/*
 * Runs the walk-forward test of the formula search. WalkForwardProblem checks the options first.
 * RunWalkForward then handles the folds in order. For each fold it copies the draws before the
 * cut, runs a blocking search on them through SearchBeforeCut, and back-tests the listed formulas
 * and the fold's control formulas on the hidden pairs. Hits go into per-fold and overall totals,
 * and the per-fold differences go to CompareFolds. ControlFormula draws controls from the same
 * seeded candidate stream, and WalkForwardVerdictText turns a result into one line of text.
 */
#include "stats/WalkForward.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "search/FormulaGenerator.h"
#include "search/FormulaVerification.h"
#include "text/NumberText.h"

namespace stellix {
namespace {

// A fresh settings object holding the values, for one fold's search (the
// search may rewrite its period count; the caller's values stay as given).
std::shared_ptr<SearchSettings> SettingsOf(const SearchSettingsValues& values) {
  return std::make_shared<SearchSettings>(values);
}

// The reading the search makes, for the settings' kind, count and period
// count as typed (not clamped to any number of draws).
CandidateSettings ReadingOf(const SearchSettingsValues& values) {
  // Passing the largest size_t as the draw count keeps the reading from being clamped to any real
  // history.
  return SettingsOf(values)->ReadForCandidate(std::numeric_limits<std::size_t>::max());
}

struct FoldSearch {
  std::vector<SearchRow> rows;  // in listing order
  std::uint64_t candidates = 0;
  bool stopped = false;
};

FoldSearch SearchBeforeCut(const DrawSnapshot& visible, const AttributeTablePtr& table,
                           const SearchSettingsValues& values, const WalkForwardOptions& options, int fold,
                           std::stop_token stop, const WalkForwardCallbacks& callbacks) {
  // The inputs lambda holds its own copies of the visible snapshot handle and the table handle, so
  // the search reads only the draws before the cut.
  FormulaSearch search(SettingsOf(values), [visible, table] { return SearchInputs{visible, table}; });
  FormulaSearchOptions searchOptions;
  searchOptions.threads = options.threads;
  searchOptions.seed = options.seed;
  searchOptions.candidateLimit = options.candidateCap;
  searchOptions.rowLimit = options.formulas;
  searchOptions.lowerWorkerPriority = options.lowerWorkerPriority;
  FormulaSearchCallbacks searchCallbacks;
  if (callbacks.onProgress) {
    searchCallbacks.onCandidate = [&callbacks, fold](const std::string&, std::uint64_t verified) {
      callbacks.onProgress(fold, verified);
    };
  }
  // Stays Stopped when onEnd never reports, and a fold in that state counts as stopped.
  SearchEnd end = SearchEnd::Stopped;
  searchCallbacks.onEnd = [&end](SearchEnd how, std::uint64_t) { end = how; };
  search.Start(searchOptions, searchCallbacks);
  {
    // The stop_callback is scoped to the wait only, so a stop request during it makes the search
    // stop. If the stop was already requested, the callback runs at once, as std::stop_callback
    // does.
    std::stop_callback stopSearch(stop, [&search] { search.RequestStop(); });
    search.Wait();
  }
  if (end == SearchEnd::Failed) throw std::runtime_error("搜索失败：" + search.Failure());
  FoldSearch result;
  result.stopped = end == SearchEnd::Stopped;
  result.candidates = search.Verified();
  result.rows = search.Rows();
  // Rows() gives the newest on top; the fold lists them in listing order.
  std::sort(result.rows.begin(), result.rows.end(),
            [](const SearchRow& a, const SearchRow& b) { return a.candidate < b.candidate; });
  return result;
}

}  // namespace

std::string ControlFormula(const WalkForwardOptions& options, int fold, std::size_t j) {
  // Candidate number = cap + (fold - 1) × L + j. For example, with cap 2,000,000, L 28, fold 3 and
  // j 5 this gives 2,000,061, a number above every one the fold's search may try.
  const std::uint64_t candidate =
      options.candidateCap + static_cast<std::uint64_t>(fold - 1) * options.formulas + static_cast<std::uint64_t>(j);
  return FormulaGenerator::Seeded(FormulaSearch::CandidateSeed(options.seed, candidate)).Generate();
}

std::string WalkForwardVerdictText(const WalkForwardResult& result) {
  const FoldComparison& c = result.comparison;
  std::string text = "随机公式 ";
  text += result.controlTotal.accuracy ? AccuracyText(*result.controlTotal.accuracy) + "%" : std::string("-");
  // The comparison part appears only when there is a mean difference. The pooled p-value and the
  // table year are always appended.
  if (c.meanDifference) {
    char mean[32];
    // The "%+" format forces a sign, so 0.93 prints as "+0.93".
    std::snprintf(mean, sizeof mean, "%+.2f", *c.meanDifference);
    text += "；每折列出减随机平均 " + std::string(mean) + " 个百分点（" + std::to_string(c.positive) + " 折更好，" +
            std::to_string(c.negative) + " 折更差）；符号检验 p " + ShortPValueText(c.signPValue) + "，t 检验 p " +
            (c.t ? ShortPValueText(c.tPValue) : std::string("-")) + "：" + FoldVerdictText(c);
  }
  text += "；合并 p 值 " + FigureText(result.total.pValue) + " 只是显著性的上限（同一折的公式共用开奖期）；生肖表 " +
          std::to_string(result.tableYear) + " 年";
  return text;
}

std::optional<std::string> WalkForwardProblem(std::size_t draws, const SearchSettingsValues& settings,
                                              const WalkForwardOptions& options) {
  // Checks run in a fixed order, and only the first failure is returned.
  if (options.holdout < 1) return "保留期数 K 须至少为 1";
  if (options.folds < 1) return "折数 F 须至少为 1";
  if (options.formulas < 1) return "每折公式数 L 须至少为 1";
  if (options.candidateCap < 1) return "每折候选上限须至少为 1";
  const CandidateSettings reading = ReadingOf(settings);
  if (reading.period.periods < 3) return "期数 P 须至少为 3（验证 P - 2 期）";
  if (reading.count < 1) return "参考数须至少为 1";
  // The product is formed in long long so that a large K × F cannot overflow int. K × F must stay
  // below the draw count because the last fold's cut row, rows[K × F], must exist. For example,
  // 200 draws with K 10 and F 20 are refused.
  const long long hidden = static_cast<long long>(options.holdout) * options.folds;
  if (hidden >= static_cast<long long>(draws)) {
    return "K × F = " + std::to_string(hidden) + " 期，超出了开奖记录的 " + std::to_string(draws) +
           " 期：最后一折的截止期之前至少要留一期";
  }
  return std::nullopt;
}

WalkForwardResult RunWalkForward(const DrawSnapshot& draws, const AttributeTablePtr& table,
                                 const SearchSettingsValues& settings, const WalkForwardOptions& options,
                                 std::stop_token stop, const WalkForwardCallbacks& callbacks) {
  const DrawRows& rows = *draws;
  if (const auto problem = WalkForwardProblem(rows.size(), settings, options)) throw std::invalid_argument(*problem);
  const CandidateSettings reading = ReadingOf(settings);
  const auto k = static_cast<std::size_t>(options.holdout);

  WalkForwardResult result;
  result.tableYear = table->lunarYear;
  BacktestTotals total;
  BacktestTotals controlTotal;
  std::vector<double> differences;
  // A stop is checked before each fold starts, as well as inside each search.
  for (int f = 1; f <= options.folds && !stop.stop_requested(); ++f) {
    // For example, K 10 and f 3 give cut 30. The search sees rows 30 to the end, and the hidden
    // rows are 20 to 30.
    const std::size_t cut = k * static_cast<std::size_t>(f);  // the newest visible draw's index
    WalkForwardFold fold;
    fold.fold = f;
    fold.cutPeriod = rows[cut].period;
    const std::size_t visibleCount = rows.size() - cut;
    // A skipped fold is still reported and kept, but it adds nothing to foldsDone, the totals or
    // the differences.
    if (visibleCount < static_cast<std::size_t>(reading.period.periods)) {
      fold.skipped = "截止期之前只有 " + std::to_string(visibleCount) + " 期，少于搜索要验证的 " +
                     std::to_string(reading.period.periods) + " 期";
      if (callbacks.onFold) callbacks.onFold(fold);
      result.folds.push_back(std::move(fold));
      continue;
    }

    auto visible = std::make_shared<const DrawRows>(rows.begin() + static_cast<std::ptrdiff_t>(cut), rows.end());
    const auto started = std::chrono::steady_clock::now();
    FoldSearch found = SearchBeforeCut(visible, table, settings, options, f, stop, callbacks);
    result.searchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.candidates += found.candidates;
    // The stopped fold is dropped without being reported. Its verified candidates and search time
    // are already included in the totals.
    if (found.stopped) {
      result.stopped = true;
      break;
    }

    // The hidden periods: rows cut - 1 down to cut - K as targets, each with
    // the row after it as basis, as pairs K..1 of the rows from cut - K on.
    const DrawRows hidden(rows.begin() + static_cast<std::ptrdiff_t>(cut - k),
                          rows.begin() + static_cast<std::ptrdiff_t>(cut + 1));
    BacktestTotals foldTotals;
    double inSampleSum = 0;
    // Every listed formula gives K pairs. Each hit or miss goes both into this fold's totals and
    // into the run's totals.
    for (const SearchRow& row : found.rows) {
      inSampleSum += row.accuracy;
      BacktestPairs(row.formula, hidden, k, *table, reading.predictKind, reading.count,
                    [&](const DrawRecord&, std::string_view, std::string_view, bool hit, int covered) {
                      foldTotals.Add(hit, covered);
                      total.Add(hit, covered);
                    });
    }
    BacktestTotals controlTotals;
    // Always runs L controls, even when the search ended at the candidate cap with fewer formulas
    // listed.
    for (std::size_t j = 0; j < options.formulas; ++j) {
      fold.control.push_back(ControlFormula(options, f, j));
      BacktestPairs(fold.control.back(), hidden, k, *table, reading.predictKind, reading.count,
                    [&](const DrawRecord&, std::string_view, std::string_view, bool hit, int covered) {
                      controlTotals.Add(hit, covered);
                      controlTotal.Add(hit, covered);
                    });
    }
    fold.listed = std::move(found.rows);
    fold.candidates = found.candidates;
    // inSample stays empty when nothing was listed.
    if (!fold.listed.empty()) fold.inSample = inSampleSum / static_cast<double>(fold.listed.size());
    fold.outOfSample = foldTotals.Summary();
    fold.controlOutOfSample = controlTotals.Summary();
    if (fold.outOfSample.accuracy && fold.controlOutOfSample.accuracy) {
      // Exact shares, not the two-decimal accuracies, so rounding does not
      // tip a fold's sign.
      fold.difference = 100.0 * fold.outOfSample.hits / fold.outOfSample.periods -
                        100.0 * fold.controlOutOfSample.hits / fold.controlOutOfSample.periods;
      // For example, 120 hits out of 280 listed periods against 115 out of 280 control periods
      // gives 42.857 - 41.071 = 1.786 points. Only folds where both sides have a difference take
      // part in the comparison.
      differences.push_back(*fold.difference);
    }
    ++result.foldsDone;
    result.listed += static_cast<int>(fold.listed.size());
    if (callbacks.onFold) callbacks.onFold(fold);
    result.folds.push_back(std::move(fold));
  }
  // A stop arriving after the last fold finished still marks the result as stopped.
  if (stop.stop_requested()) result.stopped = true;
  result.total = total.Summary();
  result.controlTotal = controlTotal.Summary();
  result.comparison = CompareFolds(differences);
  return result;
}

}  // namespace stellix
