#include "draws/HongKongResults.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "draws/DrawDate.h"
#include "net/CookieStore.h"

namespace stellix {

namespace {

using Json = nlohmann::json;

// The shape fault every answer that is not the service's JSON gets.
constexpr std::string_view kNotResults = "回答不是开奖结果的 JSON";

// A JSON integer as an int; nothing for any other value or one far outside
// every number a draw can hold.
std::optional<int> SmallInteger(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  const long long number = value.get<long long>();
  if (number < -1000000 || number > 1000000) return std::nullopt;
  return static_cast<int>(number);
}

// The year: the service writes it as a text ("2025"); a number is read too.
std::optional<int> YearOf(const Json& value) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 4) return std::nullopt;
    int year = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      year = year * 10 + (c - '0');
    }
    return year;
  }
  return SmallInteger(value);
}

// The messages of an error list, joined; "" when there is none.
std::string ErrorMessages(const Json& answer) {
  if (!answer.is_object()) return "";
  const auto errors = answer.find("errors");
  if (errors == answer.end() || !errors->is_array() || errors->empty()) return "";
  std::string messages;
  for (const Json& error : *errors) {
    if (messages.size() > 500) break;  // a hostile list is named, not copied whole
    std::string message = "（无说明）";
    if (error.is_object()) {
      const auto text = error.find("message");
      if (text != error.end() && text->is_string()) message = text->get<std::string>().substr(0, 200);
    }
    if (!messages.empty()) messages += "；";
    messages += message;
  }
  return messages;
}

// One draw of the list: kept, refused or (not yet drawn) skipped.
void ReadDraw(const Json& item, SourceRead& read) {
  const auto field = [&item](const char* name) -> const Json& {
    static const Json missing;
    const auto found = item.find(name);
    return found == item.end() ? missing : *found;
  };
  const Json& status = field("status");
  if (!status.is_string() || status.get_ref<const std::string&>() != "Result") return;

  // The period is year × 1000 + no; the id is never read, since its padding
  // changed in 2025 ("2024001N", then "20251N").
  const auto year = YearOf(field("year"));
  const auto no = SmallInteger(field("no"));
  if (!year || !no || *no < 1 || *no > 999) {
    read.refused.push_back(field("year").dump().substr(0, 20) + "/" + field("no").dump().substr(0, 20) +
                           "：期号不是年份和 1–999 的期数");
    return;
  }
  FeedDraw draw;
  draw.period = std::to_string(*year * 1000 + *no);
  const auto refuse = [&read, &draw](std::string_view why) {
    read.refused.push_back(draw.period + "：" + std::string(why));
  };

  const Json& drawDate = field("drawDate");
  if (!drawDate.is_string() || drawDate.get_ref<const std::string&>().size() < 10) return refuse("缺少开奖日期");
  draw.date = drawDate.get_ref<const std::string&>().substr(0, 10);

  const Json& result = field("drawResult");
  if (!result.is_object()) return refuse("缺少开奖号码");
  const auto drawn = result.find("drawnNo");
  if (drawn == result.end() || !drawn->is_array() || drawn->size() != 6) return refuse("平码不是 6 个");
  for (std::size_t i = 0; i < 6; ++i) {
    const auto number = SmallInteger((*drawn)[i]);
    if (!number) return refuse("平码不是整数");
    draw.numbers[i] = *number;
  }
  const auto special = result.find("xDrawnNo");
  if (special == result.end() || special->is_null()) return refuse("缺少特码");
  const auto number = SmallInteger(*special);
  if (!number) return refuse("特码不是整数");
  draw.numbers[6] = *number;
  KeepOrRefuse(std::move(draw), read);
}

// The list of draws of an answer {"data":{"lotteryDraws":[...]}}; nothing,
// with `failure` saying why, for an error list or a text of another shape.
const Json* DrawList(const Json& answer, std::string& failure) {
  if (answer.is_discarded() || !answer.is_object()) {
    failure = kNotResults;
    return nullptr;
  }
  if (const std::string errors = ErrorMessages(answer); !errors.empty()) {
    failure = "来源报错：" + errors;
    return nullptr;
  }
  const auto data = answer.find("data");
  if (data == answer.end() || !data->is_object()) {
    failure = kNotResults;
    return nullptr;
  }
  const auto draws = data->find("lotteryDraws");
  if (draws == data->end() || !draws->is_array()) {
    failure = kNotResults;
    return nullptr;
  }
  return &*draws;
}

// Two digits of `text` at `at` as a number no greater than `most`.
std::optional<int> TwoDigitsAt(std::string_view text, std::size_t at, int most) {
  if (at + 2 > text.size()) return std::nullopt;
  const char tens = text[at];
  const char ones = text[at + 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
  const int value = (tens - '0') * 10 + (ones - '0');
  if (value > most) return std::nullopt;
  return value;
}

// The day of a date text the service writes ("2026-12-15+08:00",
// "2026-12-15T21:15:00+08:00"): its first ten characters.
std::optional<std::string> DayOf(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() < 10 || !ParseDrawDate(std::string_view(text).substr(0, 10))) return std::nullopt;
  return text.substr(0, 10);
}

// A coming draw's period, day and close of sales; nothing when any of them
// cannot be read.
std::optional<ComingDraw> ReadComingDraw(const Json& item) {
  const auto field = [&item](const char* name) -> const Json& {
    static const Json missing;
    const auto found = item.find(name);
    return found == item.end() ? missing : *found;
  };
  const auto year = YearOf(field("year"));
  const auto no = SmallInteger(field("no"));
  if (!year || !no || *year < 1000 || *no < 1 || *no > 999) return std::nullopt;
  ComingDraw coming;
  coming.period = std::to_string(*year * 1000 + *no);
  const auto date = DayOf(field("drawDate"));
  const auto closeDate = DayOf(field("closeDate"));
  if (!date || !closeDate) return std::nullopt;
  coming.date = *date;
  coming.closeDate = *closeDate;
  // "2026-12-15T21:15:00+08:00": the hour and minute after the day.
  const std::string_view close = field("closeDate").get_ref<const std::string&>();
  const auto hour = TwoDigitsAt(close, 11, 23);
  const auto minute = TwoDigitsAt(close, 14, 59);
  if (close.size() < 16 || (close[10] != 'T' && close[10] != ' ') || close[13] != ':' || !hour || !minute) {
    return std::nullopt;
  }
  coming.closeTime = std::string(close.substr(11, 5));
  return coming;
}

}  // namespace

std::string MarksixResultQuery() {
  std::string query(kLotteryDrawsFragment);
  query += "\n\n";
  query += kMarksixResultOperation;
  return query;
}

std::string MarksixDrawQuery() {
  std::string query(kLotteryDrawsFragment);
  query += "\n\n";
  query += kMarksixDrawOperation;
  return query;
}

std::vector<DateWindow> HongKongWindows(std::chrono::year_month_day start, std::chrono::year_month_day end) {
  using std::chrono::days;
  using std::chrono::sys_days;
  std::vector<DateWindow> windows;
  const sys_days first = start;
  for (sys_days last = end; last >= first; last -= days(kHongKongWindowDays)) {
    const sys_days from = std::max(first, last - days(kHongKongWindowDays - 1));
    windows.push_back({from, last});
  }
  return windows;
}

std::string MarksixResultRequestBody(const DateWindow& window) {
  nlohmann::ordered_json body;
  body["operationName"] = "marksixResult";
  body["variables"]["lastNDraw"] = nullptr;
  body["variables"]["startDate"] = CompactDrawDate(window.start);
  body["variables"]["endDate"] = CompactDrawDate(window.end);
  body["variables"]["drawType"] = "All";
  body["query"] = MarksixResultQuery();
  return body.dump();
}

std::string MarksixDrawRequestBody() {
  nlohmann::ordered_json body;
  body["operationName"] = "marksixDraw";
  body["variables"] = nlohmann::ordered_json::object();
  body["query"] = MarksixDrawQuery();
  return body.dump();
}

std::string MarksixResultHeaders() {
  return "Content-Type: application/json\r\n"
         "Accept: application/json\r\n"
         "Origin: " +
         std::string(kHongKongResultsOrigin) +
         "\r\n"
         "Referer: " +
         std::string(kHongKongResultsReferer) + "\r\n";
}

SourceRead ParseHongKongResults(std::string_view body) {
  SourceRead read;
  const Json answer = Json::parse(body, nullptr, false);
  const Json* draws = DrawList(answer, read.failure);
  if (draws == nullptr) return read;
  for (const Json& item : *draws) {
    if (!item.is_object()) {
      read.failure = kNotResults;
      return read;
    }
    ReadDraw(item, read);
  }
  return read;
}

MarksixDrawRead ParseMarksixDraw(std::string_view body) {
  // A malformed answer gives its failure alone: nothing read before the
  // fault is handed on.
  const auto failed = [](std::string failure) {
    MarksixDrawRead read;
    read.drawn.failure = std::move(failure);
    return read;
  };
  MarksixDrawRead read;
  const Json answer = Json::parse(body, nullptr, false);
  const Json* draws = DrawList(answer, read.drawn.failure);
  if (draws == nullptr) return read;
  for (const Json& item : *draws) {
    const auto status = item.is_object() ? item.find("status") : item.end();
    if (!item.is_object() || status == item.end() || !status->is_string()) return failed(std::string(kNotResults));
    if (status->get_ref<const std::string&>() == "Result") {
      ReadDraw(item, read.drawn);
      continue;
    }
    std::optional<ComingDraw> coming = ReadComingDraw(item);
    if (!coming) return failed("下期开奖的期号、开奖日期或截止时间无法读取");
    // The service may list more than one draw not yet drawn; the coming
    // one is the earliest.
    if (!read.coming || coming->date < read.coming->date) read.coming = std::move(coming);
  }
  NewestFirstOnePerPeriod(read.drawn.draws);
  return read;
}

SourceRead ReadHongKongResults(std::string_view address, std::chrono::year_month_day start,
                               std::chrono::year_month_day end, const SourceSettings& settings, std::stop_token stop,
                               const SourceProgressSink& progress) {
  const std::vector<DateWindow> windows = HongKongWindows(start, end);
  const int planned = static_cast<int>(windows.size());
  SourceRead read;
  CookieStore cookies;  // what the service sets lasts for this read only
  for (const DateWindow& window : windows) {
    if (read.requests > 0 && !PauseBeforeNextRequest(settings.pause, stop)) {
      read.failure = CancelledFailure(address);
      return read;
    }
    FetchRequest request;
    request.url = std::string(address);
    request.method = "POST";
    request.headers = MarksixResultHeaders();
    request.body = MarksixResultRequestBody(window);
    request.timeoutSeconds = settings.timeoutSeconds;
    request.maxBodyBytes = settings.maxBodyBytes;
    const FetchResult fetched = Fetch(request, stop, cookies);
    ++read.requests;
    const std::string range = CompactDrawDate(window.start) + "–" + CompactDrawDate(window.end);
    if (std::string failure = FetchFailure(fetched, address, settings); !failure.empty()) {
      read.failure = std::move(failure);
      return read;
    }
    SourceRead answer = ParseHongKongResults(fetched.body);
    // An error status is a failure even when its body is no error list; the
    // list's messages say more, so they are named when there are some.
    if (const std::string status = StatusFailure(fetched.status, address); !status.empty()) {
      read.failure = answer.failed() && answer.failure != kNotResults ? status + "，" + answer.failure : status;
      return read;
    }
    if (answer.failed()) {
      read.failure = answer.failure + "（" + range + "，" + std::string(address) + "）";
      return read;
    }
    TakeAnswer(std::move(answer), read);
    if (progress) progress({read.requests, planned});
  }
  NewestFirstOnePerPeriod(read.draws);
  return read;
}

MarksixDrawRead ReadHongKongNextDraw(std::string_view address, const SourceSettings& settings, std::stop_token stop) {
  FetchRequest request;
  request.url = std::string(address);
  request.method = "POST";
  request.headers = MarksixResultHeaders();
  request.body = MarksixDrawRequestBody();
  request.timeoutSeconds = settings.timeoutSeconds;
  request.maxBodyBytes = settings.maxBodyBytes;
  CookieStore cookies;
  const FetchResult fetched = Fetch(request, stop, cookies);
  MarksixDrawRead read;
  read.drawn.requests = 1;
  if (std::string failure = FetchFailure(fetched, address, settings); !failure.empty()) {
    read.drawn.failure = std::move(failure);
    return read;
  }
  MarksixDrawRead answer = ParseMarksixDraw(fetched.body);
  if (const std::string status = StatusFailure(fetched.status, address); !status.empty()) {
    // An error status is a failure even when its body is no error list.
    read.drawn.failure = answer.failed() && answer.drawn.failure != kNotResults ? status + "，" + answer.drawn.failure
                                                                                : status;
    return read;
  }
  if (answer.failed()) {
    read.drawn.failure = answer.drawn.failure + "（" + std::string(address) + "）";
    return read;
  }
  answer.drawn.requests = 1;
  return answer;
}

}  // namespace stellix
