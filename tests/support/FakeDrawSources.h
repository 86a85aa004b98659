#pragma once
// Loopback fakes of the public draw sources, speaking their exact shapes, so
// that no test reads from the real ones:
//  - FakeHongKongResults: the official GraphQL service. It answers only the
//    whitelisted query text (any other text: an error list with
//    "WHITELIST_ERROR"), only with the expected headers, a range wider than
//    92 days with an empty list, newest first, both id paddings ("2024001N",
//    then "20251N" from 2025), a coming draw with its status not "Result";
//    the operation marksixDraw (no variables) answers the coming draws and
//    the newest drawn ones.
//  - FakeMacauHistory: the community year pages of both Macau kinds,
//    {"data":[{"expect","openCode","openTime"},...]} per year, newest first.
// Both count their requests and can be told to answer badly from a given
// request on: an HTTP error, an error list, a text of another shape, a body
// that stalls or one that never ends.

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "domain/LotteryKind.h"
#include "draws/DrawDate.h"
#include "draws/FeedWriter.h"
#include "draws/SourceRead.h"
#include "support/LocalHttpServer.h"

namespace stellix::test {

// The day a "YYYY-MM-DD" text names (the tests write only real days).
inline std::chrono::year_month_day Day(const char* text) { return *ParseDrawDate(text); }

// Source settings for the loopback fakes: no pause between requests, a
// short time-out.
inline SourceSettings QuickSourceSettings() {
  SourceSettings settings;
  settings.pause = std::chrono::milliseconds(0);
  settings.timeoutSeconds = 5;
  return settings;
}

// Made-up Hong Kong draws on every Tuesday, Thursday and Saturday from `first`
// to `last`, numbered from 001 in each calendar year, none from February to
// September 2020 (the real pause), at most `maxDraws` of them (the oldest
// first), newest first. The numbers are fixed by the period.
std::vector<FeedDraw> MadeUpHongKongHistory(std::chrono::year_month_day first, std::chrono::year_month_day last,
                                            std::size_t maxDraws = std::numeric_limits<std::size_t>::max());

// Made-up Macau draws, one a day from `first` to `last`, numbered from 001 in
// each year, newest first; `seed` tells the two Macau kinds apart.
std::vector<FeedDraw> MadeUpMacauHistory(std::chrono::year_month_day first, std::chrono::year_month_day last,
                                         std::uint64_t seed);

// How a fake answers from a given request on.
enum class FakeAnswer {
  Draws,        // the draws asked for
  HttpError,    // Hong Kong: HTTP 400 with an error list; Macau: HTTP 500
  ErrorList,    // Hong Kong: HTTP 200 with {"errors":[{"message":"INTERNAL_ERROR"}]}
  NotJson,      // an HTML error page with status 200
  StalledBody,  // the first bytes, then nothing until the test ends
  EndlessBody,  // a body that never ends
};

// The query text the fake service accepts, written out here on its own so
// that the program's copy is checked against it, not against itself.
const std::string& WhitelistedMarksixResultQuery();
const std::string& WhitelistedMarksixDrawQuery();

class FakeHongKongResults {
 public:
  // The service's draws (any order; kept newest first).
  explicit FakeHongKongResults(const std::vector<FeedDraw>& history);
  ~FakeHongKongResults() = default;
  FakeHongKongResults(const FakeHongKongResults&) = delete;
  FakeHongKongResults& operator=(const FakeHongKongResults&) = delete;

  // http://127.0.0.1:PORT/graphql/base/
  std::string Address() const;
  int Requests() const { return requests_; }
  // The startDate and endDate of every request answered with draws, in order.
  std::vector<std::pair<std::string, std::string>> AskedRanges() const;
  // When each request arrived.
  std::vector<std::chrono::steady_clock::time_point> Arrivals() const;

  // Requests number `fromRequest` (1 is the first) and later get `answer`.
  void AnswerFrom(int fromRequest, FakeAnswer answer);
  // Replaces the draws served.
  void SetDraws(const std::vector<FeedDraw>& history);
  // Changes the served JSON object of one period (to break it, say).
  void EditDraw(const std::string& period, const std::function<void(nlohmann::json&)>& edit);
  // Adds the coming draw: status "Defined", no result yet, sales closing
  // at 21:15 of its day.
  void AddComingDraw(const std::string& period, const std::string& date);
  // How many drawn ones marksixDraw lists after the coming ones.
  static constexpr std::size_t kDrawnInMarksixDraw = 2;

  // One draw as the service writes it.
  static nlohmann::json DrawJson(const FeedDraw& draw, const std::string& status = "Result");

 private:
  void Answer(const httplib::Request& request, httplib::Response& response);
  void AnswerMarksixDraw(const nlohmann::json& body, httplib::Response& response);

  mutable std::mutex mutex_;
  std::vector<nlohmann::json> draws_;  // newest first
  std::vector<std::pair<std::string, std::string>> ranges_;
  std::vector<std::chrono::steady_clock::time_point> arrivals_;
  std::atomic<int> requests_{0};
  int faultFrom_ = std::numeric_limits<int>::max();
  FakeAnswer fault_ = FakeAnswer::Draws;
  LocalHttpServer server_;  // last: stopped first, before what its handlers use goes
};

class FakeMacauHistory {
 public:
  FakeMacauHistory(const std::vector<FeedDraw>& macau, const std::vector<FeedDraw>& newMacau);
  ~FakeMacauHistory() = default;
  FakeMacauHistory(const FakeMacauHistory&) = delete;
  FakeMacauHistory& operator=(const FakeMacauHistory&) = delete;

  // http://127.0.0.1:PORT/history/macaujc (macaujc2 for 澳门新六合彩)
  std::string Base(LotteryKind kind) const;
  int Requests() const { return requests_; }
  // The years asked for, in order ("macaujc/2025").
  std::vector<std::string> AskedYears() const;

  void AnswerFrom(int fromRequest, FakeAnswer answer);
  void SetDraws(LotteryKind kind, const std::vector<FeedDraw>& history);
  void EditDraw(LotteryKind kind, const std::string& period, const std::function<void(nlohmann::json&)>& edit);

  static nlohmann::json DrawJson(const FeedDraw& draw);

 private:
  void Answer(const std::string& source, int year, httplib::Response& response);

  mutable std::mutex mutex_;
  std::map<std::string, std::vector<nlohmann::json>> draws_;  // by source name, newest first
  std::vector<std::string> asked_;
  std::atomic<int> requests_{0};
  int faultFrom_ = std::numeric_limits<int>::max();
  FakeAnswer fault_ = FakeAnswer::Draws;
  LocalHttpServer server_;  // last: stopped first, before what its handlers use goes
};

}  // namespace stellix::test
