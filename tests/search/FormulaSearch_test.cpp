/*
 * Exercises FormulaSearch end to end. Workers take candidates, verify each against the inputs the
 * provider returns for it, and list those that the shared SearchSettings qualify. A run ends on a
 * row limit, a candidate limit, a stop request or a failure, reported through onEnd. A seeded
 * search derives each candidate's formula from the seed and the candidate's index, so listed rows
 * match across worker counts and can each be verified again with BuildFormulaHistory. The settings
 * are shared by pointer and read anew during a run, and Start is refused while workers are still
 * going.
 */
#include "search/FormulaSearch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>

#include "search/FormulaGenerator.h"
#include "search/FormulaHistoryView.h"
#include "search/FormulaVerification.h"
#include "support/DrawBuilders.h"
#include "support/DrawFiles.h"
#include "support/Table2024.h"
#include "support/PollUntil.h"

namespace stellix {
namespace {

using test::DrawsWithSpecials;
using test::Table2024;

// 40 draws with varied specials: enough for the default 20 periods.
DrawSnapshot FixtureDraws() {
  std::vector<int> specials;
  // Specials step by 17 modulo 49, giving 6, 23, 40, 8 and so on, so neighbouring draws differ
  // widely.
  for (int i = 0; i < 40; ++i) specials.push_back((i * 17 + 5) % 49 + 1);
  return std::make_shared<const DrawRows>(DrawsWithSpecials(specials));
}

// The sample draw file of the repository: hundreds of draws over three
// years, the same on every machine, so the searches below list many rows.
DrawSnapshot SearchDraws() {
  // The file is loaded once and kept for every test, and the callable hands the loader a fixed
  // day.
  static const DrawSnapshot draws = test::LoadDrawFile(test::SampleDrawFile(), [] { return CivilDate{2025, 12, 28}; });
  return draws;
}

struct Outcome {
  std::vector<SearchRow> rows;      // newest on top
  std::vector<SearchRow> reported;  // onRow, in listing order
  SearchEnd end = SearchEnd::Stopped;
  // verified holds the count that onEnd reports, and ends counts the onEnd calls, which a finished
  // run makes once in the checks below.
  std::uint64_t verified = 0;
  int ends = 0;
};

// Starts one search, blocks in Wait until it has ended, and gathers what the callbacks reported
// together with the final rows.
Outcome RunToEnd(const std::shared_ptr<SearchSettings>& settings, DrawSnapshot draws, FormulaSearchOptions options) {
  FormulaSearch search(settings, [draws] { return SearchInputs{draws, Table2024()}; });
  Outcome outcome;
  std::mutex mutex;
  FormulaSearchCallbacks callbacks;
  // The lock keeps writes to outcome from overlapping if callbacks arrive from several workers.
  callbacks.onRow = [&](const SearchRow& row) {
    std::lock_guard lock(mutex);
    outcome.reported.push_back(row);
  };
  callbacks.onEnd = [&](SearchEnd end, std::uint64_t verified) {
    std::lock_guard lock(mutex);
    outcome.end = end;
    outcome.verified = verified;
    ++outcome.ends;
  };
  EXPECT_TRUE(search.Start(options, callbacks));
  search.Wait();
  EXPECT_FALSE(search.Running());
  // Rows is read only after Wait, once the search is seen to no longer run.
  outcome.rows = search.Rows();
  return outcome;
}

// Builds fresh settings with a minimum accuracy text and a kind; everything else keeps its
// defaults.
std::shared_ptr<SearchSettings> Settings(const std::string& minimum, PredictKind kind = PredictKind::Numbers) {
  auto settings = std::make_shared<SearchSettings>();
  settings->SetMinimumAccuracy(minimum);
  settings->SelectKind(kind);
  return settings;
}

TEST(FormulaSearch, ListsExactlyTheRowLimitUnderLoadOnManyWorkers) {
  // A minimum of -1 lets every candidate qualify, so all workers race for
  // the last rows at once.
  for (int round = 0; round < 20; ++round) {
    FormulaSearchOptions options;
    options.threads = 8;
    const Outcome outcome = RunToEnd(Settings("-1"), FixtureDraws(), options);
    // 28 is the default row limit, and eight racing workers must list neither more nor fewer than
    // that.
    ASSERT_EQ(outcome.rows.size(), 28u) << round;
    ASSERT_EQ(outcome.reported.size(), 28u) << round;
    EXPECT_EQ(outcome.end, SearchEnd::RowLimit);
    EXPECT_EQ(outcome.ends, 1);
    // Newest on top: the reported order reversed.
    EXPECT_EQ(outcome.rows.front().candidate, outcome.reported.back().candidate);
    // The rows are the first 28 candidates, in candidate order.
    for (std::size_t i = 0; i < outcome.reported.size(); ++i) EXPECT_EQ(outcome.reported[i].candidate, i);
  }
}

TEST(FormulaSearch, SeededSearchGivesTheSameRowsWhateverTheWorkers) {
  FormulaSearchOptions options;
  // With a fixed seed, each candidate index names the same formula whether one, two or four
  // workers run. The lists must then match row for row, candidate numbers included.
  options.seed = 20251228;
  options.candidateLimit = 3000;
  std::vector<std::vector<SearchRow>> lists;
  for (unsigned threads : {1u, 2u, 4u}) {
    options.threads = threads;
    const Outcome outcome = RunToEnd(Settings("60"), SearchDraws(), options);
    lists.push_back(outcome.rows);
    EXPECT_GT(outcome.rows.size(), 0u);
  }
  for (std::size_t t = 1; t < lists.size(); ++t) {
    ASSERT_EQ(lists[t].size(), lists[0].size());
    for (std::size_t i = 0; i < lists[0].size(); ++i) {
      EXPECT_EQ(lists[t][i].formula, lists[0][i].formula);
      EXPECT_EQ(lists[t][i].accuracyText, lists[0][i].accuracyText);
      EXPECT_EQ(lists[t][i].next, lists[0][i].next);
      EXPECT_EQ(lists[t][i].candidate, lists[0][i].candidate);
    }
  }
}

TEST(FormulaSearch, ListsExactlyTheCandidatesThatAFullVerificationQualifies) {
  // A seeded search names its candidates, so each one can be verified again
  // over every period and compared with what the search decided.
  const DrawSnapshot draws = SearchDraws();
  const auto settings = Settings("70");
  FormulaSearchOptions options;
  options.seed = 7;
  options.candidateLimit = 2000;
  // A row limit as large as the candidate limit cannot be reached first, so the run ends on its
  // 2000th candidate with all of them verified.
  options.rowLimit = 2000;
  options.threads = 2;
  const Outcome outcome = RunToEnd(settings, draws, options);
  EXPECT_EQ(outcome.end, SearchEnd::CandidateLimit);
  EXPECT_EQ(outcome.verified, 2000u);

  std::set<std::uint64_t> listed;
  for (const SearchRow& row : outcome.rows) listed.insert(row.candidate);
  const CandidateSettings judged = settings->ReadForCandidate(draws->size());
  std::string formula;
  for (std::uint64_t i = 0; i < 2000; ++i) {
    // CandidateSeed(7, i) seeds a fresh generator that rebuilds candidate i's formula.
    FormulaGenerator::Seeded(FormulaSearch::CandidateSeed(7, i)).Generate(formula);
    const FormulaHistory history = BuildFormulaHistory(formula, *draws, *Table2024(), PredictKind::Numbers, 20, 20);
    // Runs are counted from the newest line. Newest lines hit, hit, miss give a hit run of 2 and a
    // miss run of 0. Passed to Qualifies, these decide whether the search should have listed i.
    const bool hitEnd = !history.rows.empty() && history.rows.front().hit;
    int run = 0;
    for (const HistoryRow& row : history.rows) {
      if (row.hit != hitEnd) break;
      ++run;
    }
    const bool qualifies = judged.Qualifies(history.accuracy, hitEnd ? run : 0, hitEnd ? 0 : run);
    EXPECT_EQ(listed.count(i) == 1, qualifies) << formula;
  }
  // Each listed row agrees with the history view of its formula.
  ASSERT_FALSE(outcome.rows.empty());
  for (const SearchRow& row : outcome.rows) {
    const FormulaHistory history = BuildFormulaHistory(row.formula, *draws, *Table2024(), PredictKind::Numbers, 20, 20);
    ASSERT_TRUE(history.accuracy);
    EXPECT_EQ(row.accuracy, *history.accuracy) << row.formula;
    EXPECT_EQ(row.next, history.next) << row.formula;  // 下期参考 = 下期号码
    EXPECT_GT(row.accuracy, 70.f);
  }
}

TEST(FormulaSearch, RunLimitsListOnlyFormulasEndingOnTheirRuns) {
  const DrawSnapshot draws = SearchDraws();
  struct Case {
    bool hits;
    const char* least;
  };
  for (const Case c : {Case{true, "3"}, Case{false, "2"}}) {
    // Uses the zodiac kind, whose reference count is 6 here, with a minimum of 30 alongside the
    // run limit.
    auto settings = Settings("30", PredictKind::Zodiac);
    if (c.hits) {
      settings->SetHitRunChecked(true);
      settings->SetLeastHitRun(c.least);
    } else {
      settings->SetMissRunChecked(true);
      settings->SetLeastMissRun(c.least);
    }
    FormulaSearchOptions options;
    options.seed = 3;
    options.threads = 2;
    options.candidateLimit = 3000;
    const Outcome outcome = RunToEnd(settings, draws, options);
    ASSERT_FALSE(outcome.rows.empty());
    for (const SearchRow& row : outcome.rows) {
      const FormulaHistory history = BuildFormulaHistory(row.formula, *draws, *Table2024(), PredictKind::Zodiac, 6, 20);
      ASSERT_GE(history.rows.size(), 3u);
      const int least = std::stoi(c.least);
      // The newest `least` lines all share the run's outcome, so the listed run reaches least
      // while the opposite run stays 0.
      for (int i = 0; i < least; ++i) EXPECT_EQ(history.rows[static_cast<std::size_t>(i)].hit, c.hits) << row.formula;
      EXPECT_GE(c.hits ? row.hitRun : row.missRun, least);
      EXPECT_EQ(c.hits ? row.missRun : row.hitRun, 0);
    }
  }
}

TEST(FormulaSearch, NoPeriodVerifiedListsNothingAndRewritesThePeriodCount) {
  auto settings = Settings("-1");
  settings->SetPeriodCount("100");
  // Two draws leave fewer than three periods, so no line is judged and even a minimum of -1 lists
  // nothing, yet all 500 candidates still count as verified. The oversized 100 is rewritten to the
  // draw count and reported through the callback.
  const DrawSnapshot draws = std::make_shared<const DrawRows>(DrawsWithSpecials({1, 2}));  // D = 2 < 3
  FormulaSearch search(settings, [draws] { return SearchInputs{draws, Table2024()}; });
  std::vector<std::string> rewrites;
  std::mutex mutex;
  FormulaSearchCallbacks callbacks;
  callbacks.onPeriodCountRewritten = [&](const std::string& text) {
    std::lock_guard lock(mutex);
    rewrites.push_back(text);
  };
  FormulaSearchOptions options;
  options.threads = 2;
  options.candidateLimit = 500;
  ASSERT_TRUE(search.Start(options, callbacks));
  search.Wait();
  EXPECT_TRUE(search.Rows().empty());
  EXPECT_EQ(search.Verified(), 500u);
  EXPECT_EQ(settings->Values().periodCountText, "2");
  ASSERT_FALSE(rewrites.empty());
  EXPECT_EQ(rewrites.front(), "2");
}

TEST(FormulaSearch, TheStopRequestIsSeenBeforeTheNextCandidate) {
  const DrawSnapshot draws = FixtureDraws();
  std::atomic<int> provided{0};
  FormulaSearch* self = nullptr;
  // The provider is called once per candidate, so its fifth call marks the fifth candidate. self
  // is set after construction because the lambda captures the pointer by reference.
  FormulaSearch search(Settings("101"), [&] {
    if (++provided == 5) self->RequestStop();  // during the fifth candidate
    return SearchInputs{draws, Table2024()};
  });
  self = &search;
  SearchEnd end = SearchEnd::RowLimit;
  FormulaSearchCallbacks callbacks;
  callbacks.onEnd = [&](SearchEnd e, std::uint64_t) { end = e; };
  FormulaSearchOptions options;
  options.threads = 1;
  ASSERT_TRUE(search.Start(options, callbacks));
  search.Wait();
  EXPECT_EQ(provided.load(), 5);
  EXPECT_EQ(search.Verified(), 5u);  // the fifth candidate is finished, no sixth begun
  EXPECT_EQ(end, SearchEnd::Stopped);
}

TEST(FormulaSearch, ASecondStartAddsNoWorkers) {
  const DrawSnapshot draws = FixtureDraws();
  std::mutex mutex;
  std::set<std::thread::id> firstRunThreads;
  std::atomic<int> run{1};
  std::atomic<int> firstEnds{0};
  std::atomic<int> firstRunCandidates{0};
  FormulaSearch search(Settings("101"), [&] {
    if (run == 1) {
      ++firstRunCandidates;
      std::lock_guard lock(mutex);
      firstRunThreads.insert(std::this_thread::get_id());
    }
    return SearchInputs{draws, Table2024()};
  });
  FormulaSearchCallbacks first;
  first.onEnd = [&](SearchEnd, std::uint64_t) { ++firstEnds; };
  FormulaSearchOptions options;
  options.threads = 2;
  // The first run's provider records the threads it runs on. With two workers no more than two may
  // appear, which the last check holds.
  ASSERT_TRUE(search.Start(options, first));
  EXPECT_TRUE(search.Running());
  EXPECT_FALSE(search.Start(options, {}));  // refused while running
  EXPECT_TRUE(search.Running());
  // Workers a refused start had added would show up among the first run's
  // while it works through its candidates.
  ASSERT_TRUE(test::PollUntil([&] { return firstRunCandidates.load() >= 200; }));

  // A start after the stop request waits for the old workers to end.
  search.RequestStop();
  // Running reads false as soon as the stop is requested. The next Start must still wait for the
  // first run's workers, as the single onEnd seen before it returns shows.
  EXPECT_FALSE(search.Running());
  run = 2;
  ASSERT_TRUE(search.Start(options, {}));
  EXPECT_EQ(firstEnds.load(), 1);  // the first run had ended before the new workers began
  search.RequestStop();
  search.Wait();
  std::lock_guard lock(mutex);
  EXPECT_LE(firstRunThreads.size(), 2u);
}

TEST(FormulaSearch, ASettingChangedDuringTheSearchTakesEffect) {
  auto settings = Settings("101");  // nothing can qualify
  const DrawSnapshot draws = FixtureDraws();
  std::atomic<int> provided{0};
  FormulaSearch search(settings, [&] {
    // The 300th provider call swaps the minimum of 101, which no accuracy reaches, for -1. Later
    // candidates pick up the new minimum without a restart.
    if (++provided == 300) settings->SetMinimumAccuracy("-1");  // every later candidate qualifies
    return SearchInputs{draws, Table2024()};
  });
  FormulaSearchOptions options;
  options.threads = 2;
  options.seed = 4;
  ASSERT_TRUE(search.Start(options, {}));
  search.Wait();
  // Under the first minimum nothing could be listed: every row comes from
  // the change, and the search ran on to the row limit.
  EXPECT_EQ(search.Rows().size(), 28u);
  // Filling the 28 rows took at least 28 more candidates after the 300th.
  EXPECT_GE(provided.load(), 300 + 28);
}

TEST(FormulaSearch, ReportsTheCandidateBeingVerifiedAtMostOncePerInterval) {
  FormulaSearchOptions options;
  options.threads = 2;
  options.candidateLimit = 4000;
  // With an hour between reports, only the first candidate of this run can be reported.
  options.reportInterval = std::chrono::hours(1);
  std::atomic<int> reports{0};
  std::string reported;
  FormulaSearchCallbacks callbacks;
  callbacks.onCandidate = [&](const std::string& formula, std::uint64_t) {
    ++reports;
    reported = formula;
  };
  FormulaSearch search(Settings("70"), [draws = FixtureDraws()] { return SearchInputs{draws, Table2024()}; });
  ASSERT_TRUE(search.Start(options, callbacks));
  search.Wait();
  EXPECT_EQ(reports.load(), 1);  // the first candidate, then nothing within the hour
  EXPECT_FALSE(reported.empty());
}

TEST(FormulaSearch, EachCandidateUsesTheInputsOfItsStart) {
  // The provider switches between two histories on every call; rows must
  // agree with one of them entirely, never a mix.
  const DrawSnapshot a = FixtureDraws();
  const DrawSnapshot b = SearchDraws();
  std::atomic<unsigned> calls{0};
  FormulaSearch search(Settings("50"), [&] {
    // Even calls return the 40-draw fixture with the 2024 table; odd calls return the sample file
    // with the 2020 table.
    return (calls++ % 2 == 0) ? SearchInputs{a, Table2024()} : SearchInputs{b, NumberAttributeTable::ForYear(2020)};
  });
  FormulaSearchOptions options;
  options.threads = 2;
  options.seed = 9;
  options.candidateLimit = 1500;
  options.rowLimit = 1500;
  ASSERT_TRUE(search.Start(options, {}));
  search.Wait();
  const auto table2020 = NumberAttributeTable::ForYear(2020);
  ASSERT_FALSE(search.Rows().empty());
  for (const SearchRow& row : search.Rows()) {
    const FormulaHistory onA = BuildFormulaHistory(row.formula, *a, *Table2024(), PredictKind::Numbers, 20, 20);
    const FormulaHistory onB = BuildFormulaHistory(row.formula, *b, *table2020, PredictKind::Numbers, 20, 20);
    // A row built from mixed inputs would match neither history in both accuracy and next
    // prediction.
    const bool matchesA = onA.accuracy == row.accuracy && onA.next == row.next;
    const bool matchesB = onB.accuracy == row.accuracy && onB.next == row.next;
    EXPECT_TRUE(matchesA || matchesB) << row.formula;
  }
}

// What the search's work throws ends the search as failed, with its cause.
TEST(FormulaSearch, WorkThatThrowsEndsTheSearchAsFailed) {
  // Every call to the provider throws, so the first candidate's work fails.
  FormulaSearch search(std::make_shared<SearchSettings>(),
                       []() -> SearchInputs { throw std::runtime_error("inputs unavailable"); });
  std::promise<SearchEnd> ended;
  FormulaSearchOptions options;
  options.threads = 2;
  FormulaSearchCallbacks callbacks;
  callbacks.onEnd = [&ended](SearchEnd end, std::uint64_t) { ended.set_value(end); };
  ASSERT_TRUE(search.Start(options, callbacks));
  auto end = ended.get_future();
  // The bounded wait keeps a missing onEnd from hanging the test.
  ASSERT_EQ(end.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(end.get(), SearchEnd::Failed);
  search.Wait();
  // Failure keeps the exception's message.
  EXPECT_EQ(search.Failure(), "inputs unavailable");
}

}  // namespace
}  // namespace stellix
