// Nothing escapes a worker: what the work of the load, the plan search and
// the formula search throws ends that work as failed, with its cause.
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "plans/PlanSearch.h"
#include "search/FormulaSearch.h"
#include "work/CancellableWorker.h"

namespace stellix {
namespace {

using namespace std::chrono_literals;

TEST(CancellableWorker, AThrowingJobReachesItsFailureReportAndTheNextJobRuns) {
  CancellableWorker worker;
  std::promise<std::string> failure;
  worker.Start([](std::stop_token) { throw std::runtime_error("conversion failed"); },
               [&failure](const std::string& what) { failure.set_value(what); });
  auto reported = failure.get_future();
  ASSERT_EQ(reported.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(reported.get(), "conversion failed");

  // A throw of something that is no exception, and a report that throws
  // in turn: neither ends the process.
  worker.Start([](std::stop_token) { throw 42; },
               [](const std::string& what) {
                 EXPECT_EQ(what, "unknown error");
                 throw std::logic_error("report broke");
               });
  worker.Wait();

  // A new job cancels the one running and waits for it.
  std::promise<void> firstCancelled;
  worker.Start([&firstCancelled](std::stop_token stop) {
    while (!stop.stop_requested()) std::this_thread::yield();
    firstCancelled.set_value();
  });
  std::promise<void> secondRan;
  worker.Start([&secondRan](std::stop_token) { secondRan.set_value(); });
  EXPECT_EQ(firstCancelled.get_future().wait_for(5s), std::future_status::ready);
  EXPECT_EQ(secondRan.get_future().wait_for(5s), std::future_status::ready);
}

TEST(PlanSearch, WorkThatThrowsEndsTheSearchWithItsCause) {
  PlanList list;
  PlanSearchSettings settings;
  PlanSearch search(
      list, settings, []() -> SearchInputs { throw std::runtime_error("inputs unavailable"); },
      [](const std::string&, const std::vector<std::string>&) { return true; });
  std::promise<PlanSearchEnd> ended;
  ASSERT_EQ(search.Start({{}, {}, [&ended](const PlanSearchEnd& end) { ended.set_value(end); }}),
            PlanSearchStart::Started);
  auto end = ended.get_future();
  ASSERT_EQ(end.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(end.get().failure, "inputs unavailable");
  search.Wait();
  EXPECT_FALSE(search.Active());
}

TEST(FormulaSearch, WorkThatThrowsEndsTheSearchAsFailed) {
  FormulaSearch search(std::make_shared<SearchSettings>(),
                       []() -> SearchInputs { throw std::runtime_error("inputs unavailable"); });
  std::promise<SearchEnd> ended;
  FormulaSearchOptions options;
  options.threads = 2;
  FormulaSearchCallbacks callbacks;
  callbacks.onEnd = [&ended](SearchEnd end, std::uint64_t) { ended.set_value(end); };
  ASSERT_TRUE(search.Start(options, callbacks));
  auto end = ended.get_future();
  ASSERT_EQ(end.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(end.get(), SearchEnd::Failed);
  search.Wait();
  EXPECT_EQ(search.Failure(), "inputs unavailable");
}

}  // namespace
}  // namespace stellix
