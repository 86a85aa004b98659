#include "draws/MacauHistory.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

#include "net/CookieStore.h"

namespace stellix {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kNotHistory = "回答不是开奖记录的 JSON";

// A text field of a list item; "" when it is missing or no text.
std::string TextField(const Json& item, const char* name) {
  const auto found = item.find(name);
  if (found == item.end() || !found->is_string()) return "";
  return found->get<std::string>();
}

// "01,02,...,07" into the seven numbers; false unless it is seven numbers of
// one or two digits.
bool ReadOpenCode(std::string_view text, std::array<int, 7>& numbers) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::size_t comma = text.find(',', at);
    const std::string_view piece = text.substr(at, comma == std::string_view::npos ? text.npos : comma - at);
    if (piece.empty() || piece.size() > 2) return false;
    int value = 0;
    for (char c : piece) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    numbers[i] = value;
    const bool last = i + 1 == numbers.size();
    if (last != (comma == std::string_view::npos)) return false;
    at = comma + 1;
  }
  return true;
}

void ReadDraw(const Json& item, SourceRead& read) {
  FeedDraw draw;
  draw.period = TextField(item, "expect");
  if (draw.period.empty() || draw.period.size() > 20) {
    read.refused.push_back("第 " + std::to_string(read.draws.size() + read.refused.size() + 1) + " 条：没有期号");
    return;
  }
  const std::string openTime = TextField(item, "openTime");
  if (openTime.size() < 10) {
    read.refused.push_back(draw.period + "：缺少开奖日期");
    return;
  }
  draw.date = openTime.substr(0, 10);
  if (!ReadOpenCode(TextField(item, "openCode"), draw.numbers)) {
    read.refused.push_back(draw.period + "：开奖号码不是 7 个数字");
    return;
  }
  KeepOrRefuse(std::move(draw), read);
}

struct YearWalk {
  int toYear = 0;
  int fromYear = 0;
  bool endAtEmptyYear = false;  // the full read: the first empty year (not the current one) ends it
  int planned = 0;
};

SourceRead WalkYears(std::string_view base, const YearWalk& walk, const SourceSettings& settings, std::stop_token stop,
                     const SourceProgressSink& progress) {
  SourceRead read;
  CookieStore cookies;  // what the site sets lasts for this read only
  for (int year = walk.toYear; year >= walk.fromYear; --year) {
    const std::string url = MacauYearUrl(base, year);
    if (read.requests > 0 && !PauseBeforeNextRequest(settings.pause, stop)) {
      read.failure = CancelledFailure(url);
      return read;
    }
    FetchRequest request;
    request.url = url;
    request.headers = "Accept: application/json\r\n";
    request.timeoutSeconds = settings.timeoutSeconds;
    request.maxBodyBytes = settings.maxBodyBytes;
    const FetchResult fetched = Fetch(request, stop, cookies);
    ++read.requests;
    std::string failure = FetchFailure(fetched, url, settings);
    // A year before the kind's first draw may be a page that is not there
    // rather than an empty list: while walking back through the whole
    // history, that ends the walk like an empty year does.
    if (failure.empty() && fetched.status == 404 && walk.endAtEmptyYear && year != walk.toYear && !read.draws.empty()) {
      if (progress) progress({read.requests, walk.planned});
      break;
    }
    if (failure.empty()) failure = StatusFailure(fetched.status, url);
    if (!failure.empty()) {
      read.failure = std::move(failure);
      return read;
    }
    SourceRead answer = ParseMacauYear(fetched.body);
    if (answer.failed()) {
      read.failure = answer.failure + "：" + url;
      return read;
    }
    const bool empty = answer.draws.empty() && answer.refused.empty();
    TakeAnswer(std::move(answer), read);
    if (progress) progress({read.requests, walk.planned});
    if (walk.endAtEmptyYear && empty && year != walk.toYear) break;
  }
  NewestFirstOnePerPeriod(read.draws);
  return read;
}

}  // namespace

std::string_view MacauHistoryBase(LotteryKind kind) {
  return kind == LotteryKind::NewMacau ? kNewMacauHistoryBase : kMacauHistoryBase;
}

std::string MacauYearUrl(std::string_view base, int year) { return std::string(base) + "/y/" + std::to_string(year); }

SourceRead ParseMacauYear(std::string_view body) {
  SourceRead read;
  const Json answer = Json::parse(body, nullptr, false);
  if (answer.is_discarded() || !answer.is_object()) {
    read.failure = kNotHistory;
    return read;
  }
  const auto data = answer.find("data");
  if (data == answer.end() || !(data->is_array() || data->is_null())) {
    read.failure = kNotHistory;
    return read;
  }
  if (data->is_null()) return read;
  for (const Json& item : *data) {
    if (!item.is_object()) {
      read.failure = kNotHistory;
      return read;
    }
    ReadDraw(item, read);
  }
  return read;
}

SourceRead ReadMacauYears(std::string_view base, int fromYear, int toYear, const SourceSettings& settings,
                          std::stop_token stop, const SourceProgressSink& progress) {
  const YearWalk walk{toYear, fromYear, false, std::max(0, toYear - fromYear + 1)};
  return WalkYears(base, walk, settings, stop, progress);
}

SourceRead ReadMacauHistory(std::string_view base, int currentYear, const SourceSettings& settings,
                            std::stop_token stop, const SourceProgressSink& progress) {
  // How many years the walk takes is known only at its end.
  const YearWalk walk{currentYear, kMacauHistoryFloorYear, true, 0};
  return WalkYears(base, walk, settings, stop, progress);
}

}  // namespace stellix
