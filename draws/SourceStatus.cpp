/*
 * Writes and reads the per-kind status list the data server serves, and words it for the status
 * bar. SourceStatusJson writes every field in a fixed order; ParseSourceStatusJson reads it back
 * under limits: a size cap, texts cut to kLongestText, negative numbers as 0, unknown kinds
 * skipped, and the coming-draw fields taken all together or not at all. FetchSourceStatus asks the
 * server at its fixed path with a short time-out and small body cap, then parses. SourceStatusText
 * and AgoText build the line shown.
 */
#include "draws/SourceStatus.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "draws/DrawDate.h"
#include "net/HttpFetch.h"

namespace stellix {

namespace {

// Cap in bytes, not characters, for every text read from a status answer.
constexpr std::size_t kLongestText = 300;
// A status list of three kinds is well under a kilobyte.
constexpr std::size_t kStatusMaxBytes = 64 * 1024;
constexpr int kStatusTimeoutSeconds = 5;

// A field's text cut to kLongestText bytes at a character boundary; "" when
// the field is missing or not a text.
std::string TextField(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return {};
  std::string text = found->get<std::string>();
  if (text.size() > kLongestText) {
    std::size_t end = kLongestText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
  }
  return text;
}

template <typename Number>
Number NumberField(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  // A missing field, a non-integer, or a negative value gives 0.
  if (found == object.end() || !found->is_number_integer()) return 0;
  const auto value = found->get<std::int64_t>();
  return value < 0 ? 0 : static_cast<Number>(value);
}

bool FlagField(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  // Only a JSON true counts; the text "true" or the number 1 gives false.
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

bool SevenDigits(const std::string& text) {
  return text.size() == 7 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ClockTime(const std::string& text) {
  // Accepts 00:00 to 23:59: a leading 2 allows only 0..3 after it, so "24:00" fails and "23:59"
  // passes.
  return text.size() == 5 && text[2] == ':' && text[0] >= '0' && text[0] <= '2' && text[1] >= '0' && text[1] <= '9' &&
         (text[0] < '2' || text[1] <= '3') && text[3] >= '0' && text[3] <= '5' && text[4] >= '0' && text[4] <= '9';
}

// The coming draw's fields when every one is what it says, else none.
void ReadComingDraw(const nlohmann::json& object, SourceStatus& status) {
  std::string period = TextField(object, "next_period");
  std::string date = TextField(object, "next_date");
  std::string closeDate = TextField(object, "next_close_date");
  std::string closeTime = TextField(object, "next_close_time");
  // One bad field leaves all four empty, and NextDrawOf then shows no next draw for an empty next
  // date.
  if (!SevenDigits(period) || !ParseDrawDate(date) || !ParseDrawDate(closeDate) || !ClockTime(closeTime)) return;
  status.nextPeriod = std::move(period);
  status.nextDate = std::move(date);
  status.nextCloseDate = std::move(closeDate);
  status.nextCloseTime = std::move(closeTime);
}

}  // namespace

std::string SourceStatusJson(const std::vector<SourceStatus>& statuses) {
  // ordered_json keeps the keys in the order written.
  nlohmann::ordered_json kinds = nlohmann::ordered_json::array();
  for (const SourceStatus& status : statuses) {
    nlohmann::ordered_json kind;
    kind["lottery"] = LotteryKindKey(status.kind);
    kind["draws"] = status.draws;
    kind["newest"] = status.newest;
    kind["newest_date"] = status.newestDate;
    kind["newest_special"] = status.newestSpecial;
    kind["sample"] = status.sample;
    kind["origin"] = status.origin;
    kind["address"] = status.address;
    kind["following"] = status.following;
    kind["updated"] = status.updated;
    kind["failure"] = status.failure;
    kind["reading"] = status.reading;
    kind["requests_done"] = status.requestsDone;
    kind["requests_planned"] = status.requestsPlanned;
    kind["next_period"] = status.nextPeriod;
    kind["next_date"] = status.nextDate;
    kind["next_close_date"] = status.nextCloseDate;
    kind["next_close_time"] = status.nextCloseTime;
    kinds.push_back(std::move(kind));
  }
  nlohmann::ordered_json answer;
  answer["kinds"] = std::move(kinds);
  // Compact output; invalid UTF-8 in a text is replaced rather than making dump throw.
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::vector<SourceStatus>> ParseSourceStatusJson(std::string_view text) {
  // Checked before parsing, with the same cap the fetch uses.
  if (text.size() > kStatusMaxBytes) return std::nullopt;
  const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
  const auto kinds = answer.find("kinds");
  if (kinds == answer.end() || !kinds->is_array()) return std::nullopt;
  std::vector<SourceStatus> statuses;
  for (const nlohmann::json& object : *kinds) {
    // An entry that is not an object rejects the whole list, while an unknown kind key only skips
    // that entry so the others still show.
    if (!object.is_object()) return std::nullopt;
    const std::optional<LotteryKind> kind = LotteryKindFromKey(TextField(object, "lottery"));
    if (!kind) continue;
    SourceStatus status;
    status.kind = *kind;
    status.draws = NumberField<std::size_t>(object, "draws");
    status.newest = TextField(object, "newest");
    status.newestDate = TextField(object, "newest_date");
    // Kept within 0..99.
    status.newestSpecial = std::min(NumberField<int>(object, "newest_special"), 99);
    status.sample = FlagField(object, "sample");
    status.origin = TextField(object, "origin");
    status.address = TextField(object, "address");
    status.following = FlagField(object, "following");
    status.updated = NumberField<std::int64_t>(object, "updated");
    status.failure = TextField(object, "failure");
    status.reading = FlagField(object, "reading");
    status.requestsDone = NumberField<int>(object, "requests_done");
    status.requestsPlanned = NumberField<int>(object, "requests_planned");
    ReadComingDraw(object, status);
    statuses.push_back(std::move(status));
  }
  return statuses;
}

std::optional<std::vector<SourceStatus>> FetchSourceStatus(const std::string& serverBase, std::stop_token stop) {
  std::string url = serverBase;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += kSourceStatusPath;
  FetchRequest request;
  request.url = url;
  request.timeoutSeconds = kStatusTimeoutSeconds;
  request.maxBodyBytes = kStatusMaxBytes;
  const FetchResult result = Fetch(request, stop);
  // Only status 200 is read; a server without the route answering 404 or a page gives nothing.
  if (result.outcome != FetchOutcome::Completed || result.status != 200) return std::nullopt;
  return ParseSourceStatusJson(result.body);
}

std::string AgoText(std::int64_t thenUnixSeconds, std::chrono::system_clock::time_point now) {
  const std::int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  // A clock behind `then` counts as 0 seconds, "刚刚".
  const std::int64_t seconds = std::max<std::int64_t>(0, nowSeconds - thenUnixSeconds);
  if (seconds < 60) return "刚刚";
  // Whole units rounded down: 3599 seconds is "59 分钟前", 7200 is "2 小时前".
  if (seconds < 3600) return std::to_string(seconds / 60) + " 分钟前";
  if (seconds < 86400) return std::to_string(seconds / 3600) + " 小时前";
  return std::to_string(seconds / 86400) + " 天前";
}

std::string SourceStatusText(const SourceStatus& status, std::chrono::system_clock::time_point now) {
  std::string text(LotteryKindText(status.kind));
  text += "：";
  // Sample data shows its count only, with no newest period, date or origin.
  if (status.sample) {
    text += "示例数据（非真实开奖），" + std::to_string(status.draws) + " 期";
  } else {
    text += std::to_string(status.draws) + " 期";
    if (!status.newest.empty()) text += "，最新 " + status.newest + " 期";
  }
  std::string detail;
  if (!status.sample) {
    // "2026-12-12" shows as "12-12"; a date of any other length is left out.
    if (status.newestDate.size() == 10) detail += status.newestDate.substr(5) + " ";
    detail += status.origin.empty() ? std::string("文件") : status.origin;
  }
  // One detail is chosen in this order: progress, last failure, time since update, connecting. A
  // read with planned 0, such as a full Macau read, shows no progress and falls through to the
  // later cases.
  if (status.reading && status.requestsPlanned > 0) {
    if (!detail.empty()) detail += "，";
    detail += "正在更新 " + std::to_string(status.requestsDone) + "/" + std::to_string(status.requestsPlanned);
  } else if (!status.failure.empty()) {
    if (!detail.empty()) detail += "，";
    detail += "更新失败：" + status.failure;
    // The draws shown are the ones already held, not the sample.
    if (!status.sample) detail += "，显示本地开奖记录";
  } else if (status.following && status.updated > 0) {
    if (!detail.empty()) detail += "，";
    detail += AgoText(status.updated, now) + "更新";
  } else if (status.following) {
    if (!detail.empty()) detail += "，";
    detail += "正在连接开奖来源";
  }
  if (!detail.empty()) text += "（" + detail + "）";
  return text;
}

}  // namespace stellix
