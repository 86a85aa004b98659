// Nothing escapes a worker: what a job throws reaches its failure report,
// and the worker goes on with the next job.
#include "work/CancellableWorker.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>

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
}  // namespace
}  // namespace stellix
