/*
 * Tests PlanSearch. Its worker scores candidate formulas slot by slot against draws and an
 * attribute table, puts five accepted formulas together into a plan, appends plans to a PlanList
 * and hands the list to a store function when it ends. Callbacks report each candidate, each added
 * plan and the end. Start answers Started, Busy or TooManyPlans, Stop asks the worker to end, Wait
 * blocks until it has finished, and Active stays true until the end report has returned. The
 * fixture works on 30 built draws, with 20 periods and a threshold of -1 so that every candidate
 * with a period pair is accepted, and it records every store.
 */
#include "plans/PlanSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <stdexcept>

#include "plans/PlanText.h"
#include "plans/PlanVerification.h"
#include "search/FormulaVerification.h"
#include "storage/Database.h"
#include "support/TempFolder.h"
#include "support/PollUntil.h"
#include "support/DrawBuilders.h"
#include "support/DrawFiles.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

using test::Table2024;

// Makes `count` plan texts that differ only in the fifth formula, e.g.
// BuildPlanText({"A","B","C","D","3"}).
std::vector<std::string> HandMadePlans(int count) {
  std::vector<std::string> plans;
  for (int i = 0; i < count; ++i) plans.push_back(BuildPlanText({"A", "B", "C", "D", std::to_string(i)}));
  return plans;
}

// A candidate limit of zero, the default here, sets no limit, so the search runs until it is
// stopped or reaches the plan limit.
PlanSearchOptions Options(std::uint32_t seed, std::size_t planLimit = kPlanLimit, std::uint64_t candidateLimit = 0) {
  PlanSearchOptions options;
  options.seed = seed;
  options.planLimit = planLimit;
  options.candidateLimit = candidateLimit;
  return options;
}

// A plan search over fixed draws with a fake plan list row that records
// every store.
class PlanSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.SetPeriodCount("20");
    settings_.SetMinimumAccuracy("-1");  // every candidate with a period pair qualifies
  }

  // Runs a search to its end and returns how it ended.
  PlanSearchEnd RunToEnd(PlanSearchCallbacks callbacks = {}, PlanSearchOptions options = {}) {
    // Wraps onEnd so that the caller's own handler runs first and then the promise is set; the
    // future below waits for that end report.
    std::promise<PlanSearchEnd> ended;
    auto userEnd = callbacks.onEnd;
    callbacks.onEnd = [&](const PlanSearchEnd& end) {
      if (userEnd) userEnd(end);
      ended.set_value(end);
    };
    // A seed of zero is replaced by 7, so every run is repeatable, and a zero candidate interval
    // puts no delay between candidates.
    if (!options.seed) options.seed = 7;
    options.candidateInterval = std::chrono::milliseconds(0);
    EXPECT_EQ(search_.Start(std::move(callbacks), options), PlanSearchStart::Started);
    const PlanSearchEnd end = ended.get_future().get();
    // Wait after the end report so that the worker has finished before the next search or the
    // fixture's teardown.
    search_.Wait();
    return end;
  }

  DrawSnapshot draws_ = test::DrawRun(30);
  PlanList list_;
  PlanSearchSettings settings_;
  std::vector<std::vector<std::string>> stored_;
  // The inputs function gives the worker the fixture draws and the 2024 table; the store function
  // records each list it is given and reports success.
  PlanSearch search_{list_, settings_,
                     [this] {
                       return SearchInputs{draws_, Table2024()};
                     },
                     [this](const std::string&, const std::vector<std::string>& texts) {
                       stored_.push_back(texts);
                       return true;
                     }};
};

// With nine plans, one more reaches the limit of ten. That plan has index 9 and takes five
// candidates, because threshold -1 accepts the first formula in each slot. The list is then
// renumbered 方案1 to 方案10 and stored once.
TEST_F(PlanSearchTest, TheTenthPlanEndsTheSearchAndTheListIsRenumberedAndStored) {
  list_.Load(HandMadePlans(9));
  std::vector<PlanItem> added;
  PlanSearchCallbacks callbacks;
  callbacks.onPlanAdded = [&](const FoundPlan& found) {
    EXPECT_EQ(found.index, 9u);
    added.push_back(found.item);
  };
  const PlanSearchEnd end = RunToEnd(callbacks);

  EXPECT_TRUE(end.reachedLimit);
  EXPECT_EQ(end.plansAdded, 1u);
  EXPECT_EQ(end.candidates, 5u);  // one formula per slot
  EXPECT_EQ(end.discardedFormulas, 0);
  EXPECT_TRUE(end.stored);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].name, "方案");  // named without a number while the search runs
  EXPECT_TRUE(ParsePlanText(added[0].text));

  const std::vector<PlanItem> items = list_.Items();
  ASSERT_EQ(items.size(), 10u);
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].name, "方案" + std::to_string(i + 1));
  EXPECT_EQ(items[9].text, added[0].text);
  ASSERT_EQ(stored_.size(), 1u);
  EXPECT_EQ(stored_[0], list_.Texts());
  EXPECT_FALSE(search_.Active());
}

// With 10 or 11 plans, Start is refused at once: no end report, no store, and the list is
// unchanged.
TEST_F(PlanSearchTest, AFullListRefusesToStart) {
  // The message the page shows then is checked where it is shown
  // (PlanSearchPage_test), against the fixed text.
  for (int plans : {10, 11}) {
    list_.Load(HandMadePlans(plans));
    bool called = false;
    PlanSearchCallbacks callbacks;
    callbacks.onEnd = [&](const PlanSearchEnd&) { called = true; };
    EXPECT_EQ(search_.Start(callbacks), PlanSearchStart::TooManyPlans) << plans;
    search_.Wait();
    EXPECT_FALSE(called);
    EXPECT_FALSE(search_.Active());
    EXPECT_TRUE(stored_.empty());
    EXPECT_EQ(list_.Count(), static_cast<std::size_t>(plans));
  }
}

TEST_F(PlanSearchTest, AStopInMidPlanDiscardsThePartialPlan) {
  // The second plan is stopped after its third formula was accepted.
  PlanSearchCallbacks callbacks;
  int plansSeen = 0;
  callbacks.onPlanAdded = [&](const FoundPlan&) { ++plansSeen; };
  callbacks.onCandidate = [&](const PlanCandidate& candidate) {
    // That makes 5 candidates for the first plan and 3 for the second, which are discarded, so 8
    // in all; only the first plan stays, and the list is renumbered and stored.
    if (plansSeen == 1 && candidate.slot == 3 && candidate.accepted) search_.Stop();
  };
  const PlanSearchEnd end = RunToEnd(callbacks);

  EXPECT_FALSE(end.reachedLimit);
  EXPECT_EQ(end.plansAdded, 1u);
  EXPECT_EQ(end.candidates, 8u);
  EXPECT_EQ(end.discardedFormulas, 3);
  const std::vector<PlanItem> items = list_.Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "方案1");
  // A plan text has one '|' before each of its five formulas, as in "|1|2|3|4|5".
  EXPECT_EQ(std::count(items[0].text.begin(), items[0].text.end(), '|'), 5);
  ASSERT_EQ(stored_.size(), 1u);
  EXPECT_EQ(stored_[0], std::vector<std::string>{items[0].text});
}

TEST_F(PlanSearchTest, ItemsAreUnnumberedDuringTheSearchAndRenumberedInListOrderAtItsEnd) {
  // A list with a gap, as deleting 方案2 of three leaves it.
  list_.Append({"方案1", "|1|2|3|4|5"});
  list_.Append({"方案3", "|6|7|8|9|0"});
  std::vector<std::vector<std::string>> namesSeen;
  PlanSearchCallbacks callbacks;
  // The names are read at each added plan; stopping at index 4 leaves three new plans, all still
  // named "方案" when the third arrives.
  callbacks.onPlanAdded = [&](const FoundPlan& found) {
    std::vector<std::string> names;
    for (const PlanItem& item : list_.Items()) names.push_back(item.name);
    namesSeen.push_back(names);
    if (found.index == 4) search_.Stop();
  };
  const PlanSearchEnd end = RunToEnd(callbacks);

  EXPECT_EQ(end.plansAdded, 3u);
  ASSERT_EQ(namesSeen.size(), 3u);
  EXPECT_EQ(namesSeen[2], (std::vector<std::string>{"方案1", "方案3", "方案", "方案", "方案"}));
  std::vector<std::string> names;
  for (const PlanItem& item : list_.Items()) names.push_back(item.name);
  // Renumbering keeps the list order, so the old 方案3 becomes 方案2 and keeps its text.
  EXPECT_EQ(names, (std::vector<std::string>{"方案1", "方案2", "方案3", "方案4", "方案5"}));
  EXPECT_EQ(list_.Items()[1].text, "|6|7|8|9|0");
}

TEST_F(PlanSearchTest, AnAccuracyEqualToTheThresholdIsNotEnough) {
  // 21 periods give 20 pairs: every accuracy is a multiple of 5, exact in a
  // float. Find the first candidate's accuracy, then search again with the
  // same seed and that accuracy as the threshold.
  settings_.SetPeriodCount("21");
  std::vector<PlanCandidate> first;
  PlanSearchCallbacks record;
  record.onCandidate = [&](const PlanCandidate& candidate) {
    first.push_back(candidate);
    search_.Stop();
  };
  RunToEnd(record);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(first[0].accuracy);
  const float accuracy = *first[0].accuracy;

  // With the same seed the first candidate is the same formula. A threshold equal to its accuracy
  // text rejects it, and one 0.01 lower accepts it.
  for (const auto& [threshold, accepted] :
       {std::pair{first[0].accuracyText, false}, std::pair{std::to_string(accuracy - 0.01), true}}) {
    settings_.SetMinimumAccuracy(threshold);
    std::vector<PlanCandidate> again;
    PlanSearchCallbacks callbacks;
    callbacks.onCandidate = [&](const PlanCandidate& candidate) {
      again.push_back(candidate);
      search_.Stop();
    };
    RunToEnd(callbacks);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].formula, first[0].formula);
    EXPECT_EQ(again[0].accepted, accepted) << "threshold " << threshold << ", accuracy " << accuracy;
  }
}

// After the second candidate the period count drops to 1, which leaves no period pair. The third
// candidate has no accuracy and is rejected, so the fourth is still for slot 3. Stopping then
// discards the two formulas accepted for slots 1 and 2.
TEST_F(PlanSearchTest, SettingsChangedDuringTheSearchApplyToTheNextCandidate) {
  std::vector<PlanCandidate> seen;
  PlanSearchCallbacks callbacks;
  callbacks.onCandidate = [&](const PlanCandidate& candidate) {
    seen.push_back(candidate);
    if (seen.size() == 2) settings_.SetPeriodCount("1");  // no period pair at all
    if (seen.size() == 4) search_.Stop();
  };
  const PlanSearchEnd end = RunToEnd(callbacks);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[1].accuracy && seen[1].accepted);
  EXPECT_EQ(seen[1].slot, 2);
  // Without a pair the accuracy is undefined: shown as no text, never accepted.
  EXPECT_FALSE(seen[2].accuracy);
  EXPECT_EQ(seen[2].accuracyText, "");
  EXPECT_FALSE(seen[2].accepted);
  EXPECT_EQ(seen[3].slot, 3);
  EXPECT_EQ(end.discardedFormulas, 2);
}

// Threshold 1000 accepts nothing, so the limit of seven candidates ends the run short of the plan
// limit; the list is still stored once.
TEST_F(PlanSearchTest, ACandidateLimitEndsTheSearchLikeAStop) {
  settings_.SetMinimumAccuracy("1000");
  const PlanSearchEnd end = RunToEnd({}, Options(7, kPlanLimit, 7));
  EXPECT_EQ(end.candidates, 7u);
  EXPECT_FALSE(end.reachedLimit);
  EXPECT_EQ(stored_.size(), 1u);
}

// The count of scored formulas can be read while the search runs, without
// any report, and starts again from zero with the next search.
TEST_F(PlanSearchTest, ScoredFormulasCanBeCountedWhileItRuns) {
  settings_.SetMinimumAccuracy("1000");  // nothing qualifies: it runs until stopped
  std::promise<PlanSearchEnd> ended;
  PlanSearchCallbacks callbacks;
  callbacks.onEnd = [&ended](const PlanSearchEnd& end) { ended.set_value(end); };
  ASSERT_EQ(search_.Start(callbacks, Options(7)), PlanSearchStart::Started);
  // Candidates() is polled from the test thread while the worker runs; once stopped, it equals the
  // end report's count.
  EXPECT_TRUE(test::PollUntil([&] { return search_.Candidates() >= 50; }));
  EXPECT_TRUE(search_.Active());
  search_.Stop();
  const PlanSearchEnd end = ended.get_future().get();
  search_.Wait();
  EXPECT_GE(end.candidates, 50u);
  EXPECT_EQ(search_.Candidates(), end.candidates);

  // The next search counts again from zero, ending at its limit of 7.
  RunToEnd({}, Options(7, kPlanLimit, 7));
  EXPECT_EQ(search_.Candidates(), 7u);
}

// 30 draws give 29 period pairs with 30 periods. A count of 5000 still scores only those 29, a
// count of 1 scores none, and empty draws score no misses.
TEST_F(PlanSearchTest, PeriodsBeyondTheDrawsScoreOnlyExistingPairs) {
  std::string prediction;
  const DrawRows& draws = *draws_;
  for (int slot = 1; slot <= 5; ++slot) {
    const SlotTally all = ScorePlanFormula("A+G", slot, draws, *Table2024(), 30, prediction);
    EXPECT_EQ(all.hits + all.misses, 29) << slot;
    const SlotTally beyond = ScorePlanFormula("A+G", slot, draws, *Table2024(), 5000, prediction);
    EXPECT_EQ(beyond.hits, all.hits);
    EXPECT_EQ(beyond.misses, all.misses);
    const SlotTally none = ScorePlanFormula("A+G", slot, draws, *Table2024(), 1, prediction);
    EXPECT_EQ(none.hits + none.misses, 0);
  }
  EXPECT_EQ(ScorePlanFormula("A+G", 1, DrawRows{}, *Table2024(), 20, prediction).misses, 0);
}

// onEnd blocks on a shared future, so after Stop and the end report the search is still Active and
// a Start answers Busy. Once released and waited on it is inactive and has stored once. A new
// search with a plan limit of 1 then ends at that limit with one plan.
TEST_F(PlanSearchTest, OnlyOneSearchAtATimeAStoppingSearchRefusesAStart) {
  settings_.SetMinimumAccuracy("1000");  // never accepts: runs until stopped
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> ending;
  PlanSearchCallbacks callbacks;
  callbacks.onEnd = [&](const PlanSearchEnd&) {
    ending.set_value();
    released.wait();  // the stopping search has not ended yet
  };
  ASSERT_EQ(search_.Start(callbacks, Options(1)), PlanSearchStart::Started);
  EXPECT_EQ(search_.Start({}, Options(2)), PlanSearchStart::Busy);
  search_.Stop();
  ending.get_future().wait();
  EXPECT_TRUE(search_.Active());
  EXPECT_EQ(search_.Start({}, Options(2)), PlanSearchStart::Busy);
  release.set_value();
  search_.Wait();
  EXPECT_FALSE(search_.Active());
  EXPECT_EQ(stored_.size(), 1u);

  settings_.SetMinimumAccuracy("-1");
  const PlanSearchEnd end = RunToEnd({}, Options(2, 1));
  EXPECT_TRUE(end.reachedLimit);
  EXPECT_EQ(list_.Count(), 1u);
}

TEST_F(PlanSearchTest, AFullListGivesItsMessageEvenWhileASearchIsStopping) {
  // The button reads "重新搜索方案" again while a stopped search finishes; a
  // click then checks the plan count first, so a full list shows its message.
  settings_.SetMinimumAccuracy("1000");  // never accepts: runs until stopped
  list_.Load(HandMadePlans(9));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> ending;
  PlanSearchCallbacks callbacks;
  callbacks.onEnd = [&](const PlanSearchEnd&) {
    ending.set_value();
    released.wait();  // the stopping search has not ended yet
  };
  ASSERT_EQ(search_.Start(callbacks, Options(1)), PlanSearchStart::Started);
  search_.Stop();
  ending.get_future().wait();
  // The hand-added plan makes ten while the old search is stopping, so Start answers TooManyPlans
  // rather than Busy: the plan count is checked first.
  list_.Append({"方案10", BuildPlanText({"A", "B", "C", "D", "E"})});  // added by hand meanwhile
  EXPECT_TRUE(search_.Active());
  EXPECT_EQ(search_.Start({}, Options(2)), PlanSearchStart::TooManyPlans);
  release.set_value();
  search_.Wait();
  EXPECT_FALSE(search_.Active());
}

// Between a kind switch and the arrival of the kind's list no plan can be
// added to it.
TEST_F(PlanSearchTest, AListWaitingForItsKindStartsNoSearch) {
  list_.BeginKind("澳门六合彩");
  // Start answers Busy and no worker starts, since the list is not Ready.
  EXPECT_EQ(search_.Start({}, Options(1)), PlanSearchStart::Busy);
  EXPECT_FALSE(search_.Active());
  EXPECT_TRUE(stored_.empty());
}

// Threshold 1000 adds no plan, so the store performed when the running search is destroyed gives
// back exactly the two loaded plans. The counter counts calls of the inputs function.
TEST_F(PlanSearchTest, DestroyingARunningSearchStopsAndStoresIt) {
  settings_.SetMinimumAccuracy("1000");
  PlanList list;
  list.Load(HandMadePlans(2));
  std::vector<std::string> stored = {"untouched"};
  std::atomic<int> candidates{0};
  {
    PlanSearch search(
        list, settings_,
        [&] {
          ++candidates;
          return SearchInputs{draws_, Table2024()};
        },
        [&](const std::string&, const std::vector<std::string>& texts) {
          stored = texts;
          return true;
        });
    ASSERT_EQ(search.Start({}), PlanSearchStart::Started);
    // Destroyed mid-run: the worker has scored a few candidates already.
    ASSERT_TRUE(test::PollUntil([&] { return candidates.load() >= 3; }));
  }
  EXPECT_EQ(stored, HandMadePlans(2));
}

// Stores through StorePlanListIn(database). The 8 loaded Macau plans grow to the limit of 10, that
// kind's row reads back as the list's texts, and the Hong Kong row stays empty.
TEST_F(PlanSearchTest, TheListReachesThePlanListRowOfTheDatabase) {
  test::TempFolder folder;
  auto opened = Database::Open(folder.path() / "6h.ini");
  ASSERT_TRUE(opened) << opened.error;
  Database& database = *opened.database;
  const std::string kind = "澳门六合彩";
  list_.BeginKind(kind);
  list_.LoadKind(kind, HandMadePlans(8));
  PlanSearch search(
      list_, settings_,
      [this] {
        return SearchInputs{draws_, Table2024()};
      },
      StorePlanListIn(database));
  std::promise<void> ended;
  PlanSearchCallbacks callbacks;
  callbacks.onEnd = [&](const PlanSearchEnd& end) {
    EXPECT_TRUE(end.stored);
    ended.set_value();
  };
  ASSERT_EQ(search.Start(callbacks, Options(3)), PlanSearchStart::Started);
  ended.get_future().wait();
  search.Wait();
  EXPECT_EQ(list_.Count(), 10u);
  EXPECT_EQ(database.LoadPlanList(kind), list_.Texts());
  EXPECT_TRUE(database.LoadPlanList("香港六合彩").empty());
}

// A search on the real draws at the default settings, to its plan limit.
std::vector<FoundPlan> SearchRealDraws(const DrawSnapshot& draws, const AttributeTablePtr& table, std::uint32_t seed,
                                       std::size_t plans) {
  PlanList list;
  PlanSearchSettings settings;  // P 20, threshold 70
  PlanSearch search(
      list, settings,
      [&] {
        return SearchInputs{draws, table};
      },
      [](const std::string&, const std::vector<std::string>&) { return true; });
  std::vector<FoundPlan> found;
  std::promise<void> ended;
  PlanSearchCallbacks callbacks;
  callbacks.onPlanAdded = [&](const FoundPlan& plan) { found.push_back(plan); };
  callbacks.onEnd = [&](const PlanSearchEnd&) { ended.set_value(); };
  EXPECT_EQ(search.Start(callbacks, Options(seed, plans)), PlanSearchStart::Started);
  ended.get_future().wait();
  search.Wait();
  // The list starts empty, so every plan it holds was reported as found.
  EXPECT_EQ(found.size(), list.Count());
  return found;
}

// Skipped without the real data. Seed 11 finds two plans, each verified over 20 periods. Rows 1 to
// 19 give the 19 pairs, and columns 2 to 6 hold the five formulas, with "√" marking a hit. 14 hits
// of 19 is about 73.7 %, above the 70 % threshold, while 13 would be about 68.4 %. Each formula's
// stored accuracy must equal AccuracyOf(hits, misses), and a second search with the same seed must
// give the same plans.
TEST(PlanSearchRealDraws, EveryFormulaOfAFoundPlanPassesItsVerificationAndASeedRepeatsThePlans) {
  if (!test::HaveRealDraws()) GTEST_SKIP() << test::NoRealDrawsMessage();
  const DrawSnapshot draws = test::LoadDrawFile(test::RealDrawFile(), test::MidJune2024);
  const AttributeTablePtr table = NumberAttributeTable::ForYear(2025);
  const std::vector<FoundPlan> plans = SearchRealDraws(draws, table, 11, 2);
  ASSERT_EQ(plans.size(), 2u);
  for (const FoundPlan& plan : plans) {
    const auto verification = VerifyPlan(draws, table, plan.item.text, 20);
    ASSERT_TRUE(verification);
    ASSERT_EQ(verification->rows.size(), 20u);
    // The 19 verified periods give each formula the accuracy it was
    // accepted with: above 70 %, so 14 hits or more in every column.
    for (int column = 2; column <= 6; ++column) {
      int hits = 0;
      for (std::size_t row = 1; row < verification->rows.size(); ++row)
        hits += verification->rows[row][column].text == "√" ? 1 : 0;
      EXPECT_GE(hits, 14) << plan.item.text << " column " << column;
      EXPECT_EQ(plan.accuracies[column - 2], AccuracyOf(hits, 19 - hits)) << plan.item.text << " column " << column;
    }
  }
  const std::vector<FoundPlan> again = SearchRealDraws(draws, table, 11, 2);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].item, plans[0].item);
  EXPECT_EQ(again[1].item, plans[1].item);
}

// What the search's work throws ends the search, with its cause.
TEST(PlanSearch, WorkThatThrowsEndsTheSearchWithItsCause) {
  PlanList list;
  PlanSearchSettings settings;
  PlanSearch search(
      list, settings, []() -> SearchInputs { throw std::runtime_error("inputs unavailable"); },
      [](const std::string&, const std::vector<std::string>&) { return true; });
  std::promise<PlanSearchEnd> ended;
  // The third aggregate member of the callbacks is onEnd; the first two are left empty.
  ASSERT_EQ(search.Start({{}, {}, [&ended](const PlanSearchEnd& end) { ended.set_value(end); }}),
            PlanSearchStart::Started);
  auto end = ended.get_future();
  // The wait is bounded at five seconds so that a search that never ends fails the test instead of
  // hanging it.
  ASSERT_EQ(end.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(end.get().failure, "inputs unavailable");
  search.Wait();
  EXPECT_FALSE(search.Active());
}

}  // namespace
}  // namespace stellix
