/*
 * Checks the walk-forward test of the formula search on the sample history, which is newest first.
 * RunWalkForward gives each fold a cut: the draws newer than it stay hidden, the search runs on
 * the draws from the cut down, and its listed formulas are back-tested on the K hidden periods
 * beside a control group of seeded formulas the search never reached. The first test rebuilds
 * every fold by hand and recomputes the pooled totals and the fold comparison. The rest check that
 * one and two workers agree, that short folds are skipped, how stops end a run, and which settings
 * are refused.
 */
#include "stats/WalkForward.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "search/FormulaGenerator.h"
#include "support/DrawFiles.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

using test::Table2024;

// The 468 sample draws, decorated as a load leaves them.
const DrawSnapshot& SampleDraws() {
  // Static, so the file is loaded once and every test here shares the same snapshot, decorated as
  // of mid-June 2024.
  static const DrawSnapshot draws = test::LoadDrawFile(test::SampleDrawFile(), test::MidJune2024);
  return draws;
}

// The search tab at P = 20, special numbers, count 20, minimum 55: formulas
// qualify now and then, so a small cap lists a few per fold.
SearchSettingsValues SmallSearch() {
  // The reference count is left at its default; the back-tests below call for 20 numbers and the
  // refusal test overwrites referenceCountTexts[0].
  SearchSettingsValues settings;
  settings.kind = PredictKind::Numbers;
  settings.periodCountText = "20";
  settings.minimumAccuracyText = "55";
  return settings;
}

// K = 5 hidden draws per fold step and F = 4 folds, so at most the newest 20 draws are ever
// hidden; each fold lists up to 3 formulas from the first 1500 candidates.
WalkForwardOptions SmallWalk(unsigned threads) {
  WalkForwardOptions options;
  options.holdout = 5;
  options.folds = 4;
  options.formulas = 3;
  options.seed = 11;
  options.candidateCap = 1500;
  options.threads = threads;
  return options;
}

// Each fold lists what the search lists on a grid of the draws before its
// cut, and its out-of-sample figures are the back-tests of those formulas
// over the K periods after the cut.
TEST(WalkForward, EachFoldIsTheSearchBeforeItsCutThenTheBacktestOfItsListAfterIt) {
  const DrawSnapshot& draws = SampleDraws();
  const WalkForwardOptions options = SmallWalk(2);
  const WalkForwardResult result = RunWalkForward(draws, Table2024(), SmallSearch(), options);
  ASSERT_EQ(result.folds.size(), 4u);
  ASSERT_GT(result.listed, 0) << "the settings should list some formulas";
  BacktestTotals total;
  std::vector<double> differences;
  for (const WalkForwardFold& fold : result.folds) {
    SCOPED_TRACE(fold.fold);
    ASSERT_FALSE(fold.skipped.has_value());
    // Folds are numbered from 1, so fold f hides the 5f newest draws: fold 1 cuts at row 5, fold 4
    // at row 20.
    const std::size_t cut = 5u * static_cast<std::size_t>(fold.fold);
    EXPECT_EQ(fold.cutPeriod, (*draws)[cut].period);

    // The search sees only rows from the cut down, as if the newer draws had not come out yet.
    auto visible = std::make_shared<const DrawRows>(draws->begin() + static_cast<std::ptrdiff_t>(cut), draws->end());
    auto settings = std::make_shared<SearchSettings>();
    settings->SetPeriodCount("20");
    settings->SetMinimumAccuracy("55");
    FormulaSearch search(settings, [&] { return SearchInputs{visible, Table2024()}; });
    // One worker here against the run's two; test ASeededRunIsTheSameOnOneAndTwoWorkers checks
    // that the worker count does not change a seeded result. rowLimit matches options.formulas.
    search.Start({.threads = 1, .seed = options.seed, .candidateLimit = options.candidateCap, .rowLimit = 3}, {});
    search.Wait();
    std::vector<SearchRow> expected = search.Rows();
    // The fold keeps its list in the reverse order of search.Rows(), so the rebuilt list is turned
    // round before the two are compared item by item.
    std::reverse(expected.begin(), expected.end());
    ASSERT_EQ(fold.listed.size(), expected.size());

    // Rows cut-5 to cut-1 are the fold's hidden draws; with every older draw below them they give
    // the back-test its bases.
    const DrawRows afterCut(draws->begin() + static_cast<std::ptrdiff_t>(cut - 5), draws->end());
    int hits = 0, misses = 0;
    double expectedHits = 0, inSample = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(fold.listed[i].formula, expected[i].formula);
      inSample += expected[i].accuracy;
      // P = K + 2 draws from the oldest hidden target's basis on: K periods.
      const BacktestResult backtest =
          RunBacktest(expected[i].formula, afterCut, *Table2024(), PredictKind::Numbers, 20, 5 + 2, 20);
      ASSERT_EQ(backtest.summary.periods, 5);
      // The periods run from the oldest hidden draw to the newest: for fold 2, cut 10, from row 9
      // to row 5.
      EXPECT_EQ(backtest.periods.front().period, (*draws)[cut - 1].period);
      EXPECT_EQ(backtest.periods.back().period, (*draws)[cut - 5].period);
      hits += backtest.summary.hits;
      misses += backtest.summary.misses;
      expectedHits += backtest.summary.expectedHits;
      // The pooled total takes every period of every listed formula of every fold, and is compared
      // with result.total after the loop.
      for (const BacktestPeriod& period : backtest.periods) total.Add(period.hit, period.covered);
    }
    EXPECT_EQ(fold.outOfSample.hits, hits);
    EXPECT_EQ(fold.outOfSample.misses, misses);
    EXPECT_NEAR(fold.outOfSample.expectedHits, expectedHits, 1e-9);

    // The control group: L formulas of the same seeded stream, numbered past
    // the cap (so never a listed one), back-tested on the same periods.
    ASSERT_EQ(fold.control.size(), options.formulas);
    int controlHits = 0, controlPeriods = 0;
    for (std::size_t j = 0; j < fold.control.size(); ++j) {
      // Fold 1 takes candidate numbers 1500, 1501 and 1502, fold 2 takes 1503 to 1505, and so on,
      // so no two folds share a control formula.
      const std::uint64_t number = options.candidateCap + (fold.fold - 1) * options.formulas + j;
      EXPECT_EQ(fold.control[j],
                FormulaGenerator::Seeded(FormulaSearch::CandidateSeed(options.seed, number)).Generate());
      for (const SearchRow& row : expected) EXPECT_NE(row.formula, fold.control[j]);
      const BacktestResult backtest =
          RunBacktest(fold.control[j], afterCut, *Table2024(), PredictKind::Numbers, 20, 5 + 2, 20);
      controlHits += backtest.summary.hits;
      controlPeriods += backtest.summary.periods;
    }
    EXPECT_EQ(fold.controlOutOfSample.hits, controlHits);
    EXPECT_EQ(fold.controlOutOfSample.periods, controlPeriods);
    if (!expected.empty()) {
      ASSERT_TRUE(fold.difference.has_value());
      // Both figures are percentages: 3 hits in 15 listed periods (20%) against 2 in 15 control
      // periods (13.33%) give 6.67.
      EXPECT_NEAR(*fold.difference, 100.0 * hits / (hits + misses) - 100.0 * controlHits / controlPeriods, 1e-9);
      differences.push_back(*fold.difference);
    }
    // With nothing listed the fold has no in-sample mean to check, and its difference was left out
    // of the comparison above.
    if (!expected.empty()) {
      EXPECT_NEAR(*fold.inSample, inSample / static_cast<double>(expected.size()), 1e-9);
    }
  }
  // The verdict tests exactly the folds' differences.
  const FoldComparison comparison = CompareFolds(differences);
  // Only folds that listed a formula pass a difference, so the count of folds compared can be
  // below the folds run.
  EXPECT_EQ(result.comparison.folds, comparison.folds);
  EXPECT_EQ(result.comparison.meanDifference, comparison.meanDifference);
  EXPECT_DOUBLE_EQ(result.comparison.tPValue, comparison.tPValue);
  EXPECT_DOUBLE_EQ(result.comparison.signPValue, comparison.signPValue);
  EXPECT_EQ(result.tableYear, Table2024()->lunarYear);
  const BacktestSummary totals = total.Summary();
  EXPECT_EQ(result.total.hits, totals.hits);
  EXPECT_EQ(result.total.misses, totals.misses);
  EXPECT_EQ(result.total.chance, totals.chance);
  EXPECT_DOUBLE_EQ(result.total.pValue, totals.pValue);
}

// Each double is compared with ==, so the two runs must give bit-for-bit the same expected hits
// and p-values, not merely close ones.
bool SameFolds(const WalkForwardResult& a, const WalkForwardResult& b) {
  if (a.folds.size() != b.folds.size()) return false;
  for (std::size_t f = 0; f < a.folds.size(); ++f) {
    const WalkForwardFold &x = a.folds[f], &y = b.folds[f];
    if (x.listed.size() != y.listed.size() || x.outOfSample.hits != y.outOfSample.hits ||
        x.outOfSample.expectedHits != y.outOfSample.expectedHits)
      return false;
    for (std::size_t i = 0; i < x.listed.size(); ++i)
      if (x.listed[i].formula != y.listed[i].formula) return false;
    if (x.control != y.control || x.controlOutOfSample.hits != y.controlOutOfSample.hits) return false;
  }
  return a.total.pValue == b.total.pValue && a.comparison.tPValue == b.comparison.tPValue &&
         a.comparison.signPValue == b.comparison.signPValue;
}

TEST(WalkForward, ASeededRunIsTheSameOnOneAndTwoWorkers) {
  const WalkForwardResult one = RunWalkForward(SampleDraws(), Table2024(), SmallSearch(), SmallWalk(1));
  const WalkForwardResult two = RunWalkForward(SampleDraws(), Table2024(), SmallSearch(), SmallWalk(2));
  EXPECT_TRUE(SameFolds(one, two));
}

// 40 draws, K = 5, P = 25: folds 1 to 3 keep 35, 30 and 25 draws before
// their cuts; fold 4 keeps 20, too few for the period count.
TEST(WalkForward, AFoldWithTooFewDrawsBeforeItsCutIsSkippedWithANote) {
  // The 40 newest draws. Fold f keeps 40 − 5f draws before its cut: 35, 30, 25 and 20, and fold 4
  // is below the period count of 25. The lower cap keeps the three searches short.
  const auto draws = std::make_shared<const DrawRows>(SampleDraws()->begin(), SampleDraws()->begin() + 40);
  SearchSettingsValues settings = SmallSearch();
  settings.periodCountText = "25";
  WalkForwardOptions options = SmallWalk(2);
  options.candidateCap = 200;
  const WalkForwardResult result = RunWalkForward(draws, Table2024(), settings, options);
  ASSERT_EQ(result.folds.size(), 4u);
  for (int f = 0; f < 3; ++f) EXPECT_FALSE(result.folds[static_cast<std::size_t>(f)].skipped.has_value()) << f;
  ASSERT_TRUE(result.folds[3].skipped.has_value());
  // The skipped fold is still in the result, carrying its note and an empty list.
  EXPECT_EQ(*result.folds[3].skipped, "截止期之前只有 20 期，少于搜索要验证的 25 期");
  EXPECT_TRUE(result.folds[3].listed.empty());
  // foldsDone counts only the folds that ran.
  EXPECT_EQ(result.foldsDone, 3);
}

TEST(WalkForward, AStopKeepsTheFoldsAlreadyDone) {
  std::stop_source stop;
  WalkForwardCallbacks callbacks;
  int reported = 0;
  // The stop is asked for inside the report of the second fold, so the run ends before it starts a
  // third.
  callbacks.onFold = [&](const WalkForwardFold&) {
    if (++reported == 2) stop.request_stop();
  };
  const WalkForwardResult result =
      RunWalkForward(SampleDraws(), Table2024(), SmallSearch(), SmallWalk(2), stop.get_token(), callbacks);
  EXPECT_TRUE(result.stopped);
  ASSERT_EQ(result.folds.size(), 2u);
  EXPECT_EQ(result.foldsDone, 2);
  // Each listed formula of the kept folds adds K = 5 back-test periods to the total.
  EXPECT_EQ(result.total.periods, 5 * result.listed);
}

// The stop arrives while a fold's search runs (a minimum nothing beats and
// no cap to speak of): the unfinished fold is dropped, the run ends.
TEST(WalkForward, AStopDuringASearchDropsOnlyTheUnfinishedFold) {
  // No formula reaches an accuracy of 100, so with a cap of a billion the first fold's search
  // keeps going until the stop, which comes at its first progress report with a verified
  // candidate.
  SearchSettingsValues settings = SmallSearch();
  settings.minimumAccuracyText = "100";
  WalkForwardOptions options = SmallWalk(2);
  options.candidateCap = 1'000'000'000;
  std::stop_source stop;
  WalkForwardCallbacks callbacks;
  callbacks.onProgress = [&](int, std::uint64_t verified) {
    if (verified > 0) stop.request_stop();
  };
  const WalkForwardResult result =
      RunWalkForward(SampleDraws(), Table2024(), settings, options, stop.get_token(), callbacks);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.folds.empty());
}

// With 468 draws, K × F must stay below 468: 467 × 1 passes and 468 × 1 is refused.
TEST(WalkForward, SettingsThatCannotBeWalkedForwardAreRefusedBeforeAnythingRuns) {
  struct Case {
    const char* name;
    int holdout, folds;
    std::size_t formulas;
    std::uint64_t cap;
    const char* periods;
    const char* count;
    const char* message;  // part of the refusal; nullptr: accepted
  };
  const Case cases[] = {
      {"defaults", 10, 20, 28, 2'000'000, "20", "20", nullptr},
      {"K x F one short of the draws", 467, 1, 28, 1, "20", "20", nullptr},
      {"K x F at the draws", 468, 1, 28, 1, "20", "20", "K × F = 468 期"},
      {"K x F past the draws", 50, 10, 28, 1, "20", "20", "K × F = 500 期"},
      {"no hold-out", 0, 20, 28, 1, "20", "20", "保留期数"},
      {"no folds", 10, 0, 28, 1, "20", "20", "折数"},
      {"no formulas", 10, 20, 0, 1, "20", "20", "每折公式数"},
      {"no candidates", 10, 20, 28, 0, "20", "20", "候选上限"},
      {"two periods", 10, 20, 28, 1, "2", "20", "期数 P"},
      {"period count not a number", 10, 20, 28, 1, "abc", "20", "期数 P"},
      {"count not a number", 10, 20, 28, 1, "20", "x", "参考数"},
  };
  for (const Case& c : cases) {
    SearchSettingsValues settings = SmallSearch();
    settings.periodCountText = c.periods;
    settings.referenceCountTexts[0] = c.count;
    WalkForwardOptions options;
    options.holdout = c.holdout;
    options.folds = c.folds;
    options.formulas = c.formulas;
    options.candidateCap = c.cap;
    const auto problem = WalkForwardProblem(SampleDraws()->size(), settings, options);
    if (c.message == nullptr) {
      EXPECT_FALSE(problem.has_value()) << c.name << ": " << problem.value_or("");
    } else {
      ASSERT_TRUE(problem.has_value()) << c.name;
      EXPECT_NE(problem->find(c.message), std::string::npos) << c.name << ": " << *problem;
    }
  }
  // Holdout 50 with 10 folds needs 500 draws, more than the 468 loaded; RunWalkForward throws
  // before the first fold, so onFold is never called.
  SearchSettingsValues settings = SmallSearch();
  WalkForwardOptions options;
  options.holdout = 50;
  options.folds = 10;
  bool reported = false;
  WalkForwardCallbacks callbacks;
  callbacks.onFold = [&](const WalkForwardFold&) { reported = true; };
  EXPECT_THROW(RunWalkForward(SampleDraws(), Table2024(), settings, options, {}, callbacks), std::invalid_argument);
  EXPECT_FALSE(reported);
}

}  // namespace
}  // namespace stellix
