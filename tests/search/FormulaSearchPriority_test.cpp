// A search asked to lower its workers' priority runs them at a higher nice
// value than the thread that started it; by default they keep its priority.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <memory>

#include "search/FormulaSearch.h"
#include "support/DrawBuilders.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

int ThisThreadsNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

TEST(FormulaSearchPriority, WorkersRunLowerOnlyWhenAsked) {
  for (const bool lower : {false, true}) {
    SCOPED_TRACE(lower ? "lowered" : "default");
    auto settings = std::make_shared<SearchSettings>();
    const DrawSnapshot draws = std::make_shared<const DrawRows>(test::DrawsWithSpecials({5, 6, 7, 8, 9, 10, 11, 12}));
    FormulaSearch search(settings, [draws] { return SearchInputs{draws, test::Table2024()}; });
    std::atomic<int> workerNice{-100};
    std::promise<void> ended;
    FormulaSearchCallbacks callbacks;
    callbacks.onCandidate = [&workerNice](const std::string&, std::uint64_t) { workerNice = ThisThreadsNice(); };
    callbacks.onEnd = [&ended](SearchEnd, std::uint64_t) { ended.set_value(); };
    FormulaSearchOptions options;
    options.threads = 2;
    options.seed = 3;
    options.candidateLimit = 64;
    options.reportInterval = std::chrono::milliseconds(0);
    options.lowerWorkerPriority = lower;
    ASSERT_TRUE(search.Start(options, callbacks));
    ended.get_future().wait();
    search.Wait();
    if (!lower) {
      EXPECT_EQ(workerNice.load(), ThisThreadsNice());
    } else if (ThisThreadsNice() < 19) {
      EXPECT_GT(workerNice.load(), ThisThreadsNice());
    } else {
      // Run at nice 19 (the lowest priority), a lowered worker cannot run
      // any lower, so it looks like one left alone: only that a worker ran,
      // at nice 19, can be checked then.
      EXPECT_EQ(workerNice.load(), 19);
    }
  }
}

}  // namespace
}  // namespace stellix
