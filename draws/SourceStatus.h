#pragma once
// Where each kind's served draws come from and how fresh they are. The data
// server keeps one status per kind while it follows the public sources and
// serves the list as JSON at kSourceStatusPath; the desktop program reads it
// to show in its status bar where the draws come from and when they were
// last brought up to date.

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "domain/LotteryKind.h"

namespace stellix {

inline constexpr std::string_view kSourceStatusPath = "/zt/sources.json";

struct SourceStatus {
  LotteryKind kind = LotteryKind::HongKong;
  std::size_t draws = 0;   // draws served
  std::string newest;      // newest period served, "" when none
  std::string newestDate;  // its date, "YYYY-MM-DD"
  int newestSpecial = 0;   // its special number, 0 when none
  bool sample = false;     // the made-up sample history is served
  std::string origin;      // "官方数据", "社区数据", "文件": what the served draws are
  std::string address;     // the public source followed; "" when not following
  bool following = false;
  std::int64_t updated = 0;  // Unix seconds of the last update the source answered; 0: none yet
  std::string failure;       // why the last update failed; "" when it did not
  bool reading = false;      // an update is under way
  int requestsDone = 0;      // its progress
  int requestsPlanned = 0;
  // The coming draw the source last named (Hong Kong); all "" when the last
  // read failed or named none.
  std::string nextPeriod;     // "2026135"
  std::string nextDate;       // "YYYY-MM-DD"
  std::string nextCloseDate;  // the close of sales, "YYYY-MM-DD" and "HH:MM", as the source gave it
  std::string nextCloseTime;
};

// {"kinds":[{...}, ...]}: one object per kind, every field above.
std::string SourceStatusJson(const std::vector<SourceStatus>& statuses);

// The statuses of an answer; nothing when it is not such a JSON text (a
// server without the route answers 404 or a page of its own). Texts are
// cut to a sane length, so a hostile answer cannot flood the status bar; a
// coming draw whose fields are not a period, dates and a time is dropped.
std::optional<std::vector<SourceStatus>> ParseSourceStatusJson(std::string_view text);

// Reads the status list of the data server at `serverBase` (bounded in size
// and time); nothing when the server does not answer with one.
std::optional<std::vector<SourceStatus>> FetchSourceStatus(const std::string& serverBase, std::stop_token stop = {});

// The status bar's words for one kind, e.g.
// "香港六合彩：4390 期，最新 2026134 期（12-12 官方数据，5 分钟前更新）".
std::string SourceStatusText(const SourceStatus& status, std::chrono::system_clock::time_point now);

// "刚刚", "5 分钟前", "3 小时前", "2 天前": how long ago `then` was.
std::string AgoText(std::int64_t thenUnixSeconds, std::chrono::system_clock::time_point now);

}  // namespace stellix
