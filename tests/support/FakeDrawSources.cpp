/*
 * Builds made-up draw histories and runs two fake HTTP draw services for tests.
 * FakeHongKongResults answers GraphQL POSTs: it checks the headers, operation name, whitelisted
 * query text and variables, then returns its stored draw JSON that falls in the asked date range.
 * FakeMacauHistory answers GET requests for one year of one of two sources. Both fakes keep their
 * draws as JSON sorted newest date first and guard them with mutex_. They record each request, and
 * from a chosen request number on they answer with a fault through AnswerBadly instead of the
 * draws. The setters can be called between requests because every change to the stored draws is
 * made under the lock.
 */
#include "domain/BallNumber.h"
#include "support/FakeDrawSources.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "draws/DrawDate.h"
#include "text/SplitMix64.h"

namespace stellix::test {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Seven different numbers from 1 to 49 fixed by the seed.
std::array<int, 7> NumbersOf(std::uint64_t seed) {
  // This is a partial shuffle. Each step picks an index in i..48 from the not-yet-chosen tail of
  // the pool and swaps it into place i, so the seven numbers are always different.
  std::array<int, 49> pool{};
  for (int i = 0; i < 49; ++i) pool[i] = i + 1;
  std::array<int, 7> numbers{};
  std::uint64_t state = seed;
  for (int i = 0; i < 7; ++i) {
    const int pick = i + static_cast<int>(NextSplitMix64(state) % static_cast<std::uint64_t>(49 - i));
    std::swap(pool[i], pool[pick]);
    numbers[i] = pool[i];
  }
  return numbers;
}

std::string PeriodText(int year, int number) {
  char text[32];
  // Year 2024 and number 5 give "2024005".
  std::snprintf(text, sizeof text, "%04d%03d", year, number);
  return text;
}

// "2025-01-02" as the service's "20250102".
std::string Compact(const std::string& date) { return date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2); }

bool EightDigits(const nlohmann::json& value) {
  // Only a string of exactly eight ASCII digits passes; null, numbers and dashed dates fail.
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Days from the first to the last day of a range, both counted.
long long RangeDays(const std::string& start, const std::string& end) {
  // "20250102" is reshaped to "2025-01-02" for ParseDrawDate. From 20250101 to 20250401 gives 90
  // days of difference plus 1, which is 91. A date that fails to parse gives -1, and an end before
  // the start gives 0 or less.
  const auto from = ParseDrawDate(start.substr(0, 4) + "-" + start.substr(4, 2) + "-" + start.substr(6, 2));
  const auto to = ParseDrawDate(end.substr(0, 4) + "-" + end.substr(4, 2) + "-" + end.substr(6, 2));
  if (!from || !to) return -1;
  return (sys_days(*to) - sys_days(*from)).count() + 1;
}

// Answers that are not the draws, shared by both fakes.
void AnswerBadly(FakeAnswer answer, LocalHttpServer& server, httplib::Response& response, int errorStatus,
                 const std::string& errorBody) {
  // Draws leaves the response untouched so the caller fills it. StalledBody sends the opening of
  // an object and then blocks until released or for 30 seconds. EndlessBody keeps sending 64 KiB
  // blocks of spaces, stopping only when a write fails.
  switch (answer) {
    case FakeAnswer::Draws:
      return;
    case FakeAnswer::HttpError:
      response.status = errorStatus;
      response.set_content(errorBody, "application/json");
      return;
    case FakeAnswer::ErrorList:
      response.set_content(R"({"errors":[{"message":"INTERNAL_ERROR"}],"data":null})", "application/json");
      return;
    case FakeAnswer::NotJson:
      response.set_content("<html><body>维护中</body></html>", "text/html");
      return;
    case FakeAnswer::StalledBody:
      response.set_chunked_content_provider("application/json", [&server](std::size_t, httplib::DataSink& sink) {
        sink.write("{\"data\":", 8);
        server.WaitForRelease(std::chrono::seconds(30));
        sink.done();
        return true;
      });
      return;
    case FakeAnswer::EndlessBody:
      response.set_chunked_content_provider("application/json", [](std::size_t offset, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, ' ');
        if (offset == 0) sink.write("{\"data\":", 8);
        return sink.write(block.data(), block.size());
      });
      return;
  }
}

}  // namespace

// Walks every day from first to last, both included. Numbering restarts at 1 each year, and each
// draw's numbers are seeded by its own period value. maxDraws is checked before the reversal, so a
// capped history keeps the earliest draws; the result is newest first.
std::vector<FeedDraw> MadeUpHongKongHistory(year_month_day first, year_month_day last, std::size_t maxDraws) {
  std::vector<FeedDraw> draws;
  int year = 0;
  int number = 0;
  for (sys_days day = first; day <= sys_days(last) && draws.size() < maxDraws; day += days(1)) {
    const std::chrono::weekday weekday(day);
    // Only Tuesdays, Thursdays and Saturdays hold draws.
    if (weekday != std::chrono::Tuesday && weekday != std::chrono::Thursday && weekday != std::chrono::Saturday) {
      continue;
    }
    const year_month_day date(day);
    // February through September 2020 hold no draws at all.
    if (date.year() == std::chrono::year(2020) && date.month() >= std::chrono::February &&
        date.month() <= std::chrono::September) {
      continue;
    }
    if (static_cast<int>(date.year()) != year) {
      year = static_cast<int>(date.year());
      number = 0;
    }
    const std::string period = PeriodText(year, ++number);
    draws.push_back({period, FormatDrawDate(date), NumbersOf(std::stoull(period))});
  }
  std::reverse(draws.begin(), draws.end());
  return draws;
}

// Macau draws fall on every day. Period times 31 plus the seed mixes the seed into each draw, so
// two seeds over the same days give different numbers.
std::vector<FeedDraw> MadeUpMacauHistory(year_month_day first, year_month_day last, std::uint64_t seed) {
  std::vector<FeedDraw> draws;
  int year = 0;
  int number = 0;
  for (sys_days day = first; day <= sys_days(last); day += days(1)) {
    const year_month_day date(day);
    if (static_cast<int>(date.year()) != year) {
      year = static_cast<int>(date.year());
      number = 0;
    }
    const std::string period = PeriodText(year, ++number);
    draws.push_back({period, FormatDrawDate(date), NumbersOf(std::stoull(period) * 31 + seed)});
  }
  std::reverse(draws.begin(), draws.end());
  return draws;
}

// Answer compares this text byte for byte, so any change here, even in whitespace, turns every
// results request into WHITELIST_ERROR.
const std::string& WhitelistedMarksixResultQuery() {
  static const std::string query =
      "fragment lotteryDrawsFragment on LotteryDraw {\n"
      "  id\n"
      "  year\n"
      "  no\n"
      "  openDate\n"
      "  closeDate\n"
      "  drawDate\n"
      "  status\n"
      "  snowballCode\n"
      "  snowballName_en\n"
      "  snowballName_ch\n"
      "  lotteryPool {\n"
      "    sell\n"
      "    status\n"
      "    totalInvestment\n"
      "    jackpot\n"
      "    unitBet\n"
      "    estimatedPrize\n"
      "    derivedFirstPrizeDiv\n"
      "    lotteryPrizes {\n"
      "      type\n"
      "      winningUnit\n"
      "      dividend\n"
      "    }\n"
      "  }\n"
      "  drawResult {\n"
      "    drawnNo\n"
      "    xDrawnNo\n"
      "  }\n"
      "}\n"
      "\n"
      "query marksixResult($lastNDraw: Int, $startDate: String, $endDate: String, $drawType: LotteryDrawType) {\n"
      "  lotteryDraws(lastNDraw: $lastNDraw, startDate: $startDate, endDate: $endDate, drawType: $drawType) {\n"
      "    ...lotteryDrawsFragment\n"
      "  }\n"
      "}";
  return query;
}

const std::string& WhitelistedMarksixDrawQuery() {
  // The fragment is the one of the results query, then the operation.
  static const std::string query = [] {
    const std::string& results = WhitelistedMarksixResultQuery();
    // Keeps everything before the results operation, which is the fragment and its blank line, and
    // appends the marksixDraw operation. The static lambda builds the text once.
    return results.substr(0, results.find("query marksixResult(")) +
           "query marksixDraw {\n"
           "  timeOffset {\n"
           "    m6\n"
           "    ts\n"
           "  }\n"
           "  lotteryDraws {\n"
           "    ...lotteryDrawsFragment\n"
           "  }\n"
           "}";
  }();
  return query;
}

// ---------------------------------------------------------------- Hong Kong

FakeHongKongResults::FakeHongKongResults(const std::vector<FeedDraw>& history) {
  // The draws are stored before the route is added and the server started, so the first request
  // already sees them.
  SetDraws(history);
  server_.server().Post("/graphql/base/", [this](const httplib::Request& request, httplib::Response& response) {
    Answer(request, response);
  });
  server_.Start();
}

std::string FakeHongKongResults::Address() const { return server_.Base() + "/graphql/base/"; }

std::vector<std::pair<std::string, std::string>> FakeHongKongResults::AskedRanges() const {
  std::lock_guard lock(mutex_);
  return ranges_;
}

std::vector<std::chrono::steady_clock::time_point> FakeHongKongResults::Arrivals() const {
  std::lock_guard lock(mutex_);
  return arrivals_;
}

// Requests are numbered from 1 and counted for both operations. Every request numbered fromRequest
// or later gets this answer.
void FakeHongKongResults::AnswerFrom(int fromRequest, FakeAnswer answer) {
  std::lock_guard lock(mutex_);
  faultFrom_ = fromRequest;
  fault_ = answer;
}

void FakeHongKongResults::SetDraws(const std::vector<FeedDraw>& history) {
  std::vector<FeedDraw> sorted = history;
  // Dates in the year-month-day form sort as text in date order. Draws on the same date keep no
  // fixed order.
  std::sort(sorted.begin(), sorted.end(), [](const FeedDraw& a, const FeedDraw& b) { return a.date > b.date; });
  std::lock_guard lock(mutex_);
  draws_.clear();
  for (const FeedDraw& draw : sorted) draws_.push_back(DrawJson(draw));
}

void FakeHongKongResults::EditDraw(const std::string& period, const std::function<void(nlohmann::json&)>& edit) {
  std::lock_guard lock(mutex_);
  for (nlohmann::json& draw : draws_) {
    // Rebuilds the period from year and no: "2024" and 3 give 2024*1000+3, which is "2024003".
    // Every matching draw is edited.
    if (std::to_string(std::stoi(draw["year"].get<std::string>()) * 1000 + draw["no"].get<int>()) == period) edit(draw);
  }
}

void FakeHongKongResults::AddComingDraw(const std::string& period, const std::string& date) {
  // The coming draw has status "Defined", no drawn numbers and a null special. It is put at the
  // front, ahead of every drawn one.
  nlohmann::json draw = DrawJson({period, date, {}}, "Defined");
  draw["drawResult"] = {{"drawnNo", nlohmann::json::array()}, {"xDrawnNo", nullptr}};
  std::lock_guard lock(mutex_);
  draws_.insert(draws_.begin(), std::move(draw));
}

nlohmann::json FakeHongKongResults::DrawJson(const FeedDraw& draw, const std::string& status) {
  // Period "2025003" gives year "2025", no 3 and id "20253N"; period "2024003" gives id
  // "2024003N".
  const std::string year = draw.period.substr(0, 4);
  const int no = std::stoi(draw.period.substr(4));
  // The id is padded to three digits up to 2024 and not at all from 2025.
  const std::string id = (std::stoi(year) >= 2025 ? year + std::to_string(no) : draw.period) + "N";
  nlohmann::ordered_json json;
  json["id"] = id;
  json["year"] = year;
  json["no"] = no;
  json["openDate"] = draw.date + "+08:00";
  // Only closeDate carries a time; Answer filters by the first ten characters of drawDate.
  json["closeDate"] = draw.date + "T21:15:00+08:00";
  json["drawDate"] = draw.date + "+08:00";
  json["status"] = status;
  json["snowballCode"] = "";
  json["snowballName_en"] = "";
  json["snowballName_ch"] = "";
  json["lotteryPool"] = {
      {"sell", nullptr},
      {"status", nullptr},
      {"totalInvestment", "41839674"},
      {"jackpot", "0"},
      {"unitBet", 10},
      {"estimatedPrize", "0"},
      {"derivedFirstPrizeDiv", "8000000"},
      {"lotteryPrizes", nlohmann::ordered_json::array({{{"type", 1}, {"winningUnit", 10}, {"dividend", "8000000"}}})}};
  // The first six numbers are drawnNo and the seventh is xDrawnNo.
  json["drawResult"] = {{"drawnNo", std::vector<int>(draw.numbers.begin(), draw.numbers.begin() + 6)},
                        {"xDrawnNo", draw.numbers[6]}};
  return nlohmann::json(json);
}

void FakeHongKongResults::Answer(const httplib::Request& request, httplib::Response& response) {
  // Every arrival is numbered, including requests that are later rejected.
  const int number = ++requests_;
  FakeAnswer fault;
  {
    std::lock_guard lock(mutex_);
    arrivals_.push_back(std::chrono::steady_clock::now());
    fault = number >= faultFrom_ ? fault_ : FakeAnswer::Draws;
  }
  const auto errorList = [&response](int status, const std::string& message) {
    response.status = status;
    response.set_content(nlohmann::json{{"errors", {{{"message", message}}}}}.dump(), "application/json");
  };
  // The headers the results page sends: one JSON content type, its origin.
  if (request.get_header_value_count("Content-Type") != 1 ||
      request.get_header_value("Content-Type") != "application/json" ||
      request.get_header_value("Origin") != "https://bet.hkjc.com" ||
      request.get_header_value("Referer") != "https://bet.hkjc.com/") {
    return errorList(400, "BAD_HEADERS");
  }
  // Passing false keeps malformed text from throwing: it yields a discarded value, which the
  // checks below reject.
  const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  // marksixDraw is recognised before the results checks. Under a fault it is answered badly before
  // its query is even looked at.
  if (!body.is_discarded() && body.is_object() && body.value("operationName", "") == "marksixDraw") {
    if (fault != FakeAnswer::Draws)
      return AnswerBadly(fault, server_, response, 400, R"({"errors":[{"message":"BAD"}]})");
    return AnswerMarksixDraw(body, response);
  }
  if (body.is_discarded() || !body.is_object() || body.value("operationName", "") != "marksixResult" ||
      !body.contains("query") || !body["query"].is_string()) {
    return errorList(400, "BAD_REQUEST");
  }
  if (body["query"].get<std::string>() != WhitelistedMarksixResultQuery()) {
    // A query that is not the whitelisted text is answered with status 200 and an error list.
    return errorList(200, "WHITELIST_ERROR");
  }
  const nlohmann::json& variables = body.value("variables", nlohmann::json::object());
  // lastNDraw must be present and null, drawType must be "All", and both dates must be eight
  // digits.
  if (!variables.contains("lastNDraw") || !variables["lastNDraw"].is_null() ||
      variables.value("drawType", "") != "All" || !EightDigits(variables.value("startDate", nlohmann::json())) ||
      !EightDigits(variables.value("endDate", nlohmann::json()))) {
    return errorList(400, "BAD_VARIABLES");
  }
  // The fault comes after validation, so a malformed request still gets its validation error while
  // faults are on.
  if (fault != FakeAnswer::Draws) {
    return AnswerBadly(fault, server_, response, 400,
                       R"({"errors":[{"message":"Variable \"$startDate\" got invalid value"}]})");
  }
  const std::string start = variables["startDate"].get<std::string>();
  const std::string end = variables["endDate"].get<std::string>();
  nlohmann::json list = nlohmann::json::array();
  {
    std::lock_guard lock(mutex_);
    // The range is recorded before its width is checked, so ranges that are answered empty still
    // appear in AskedRanges.
    ranges_.emplace_back(start, end);
    const long long width = RangeDays(start, end);
    // The real service answers a range wider than 92 days with an empty list.
    if (width >= 1 && width <= 92) {
      for (const nlohmann::json& draw : draws_) {
        // "2025-12-28+08:00" against "20251228": the date's digits in place.
        const std::string& date = draw["drawDate"].get_ref<const std::string&>();
        // An edited drawDate shorter than ten characters is skipped rather than cut.
        if (date.size() < 10) continue;
        const std::string day = Compact(date);
        // Eight-digit days compare as text in date order, and both ends of the range are included.
        // The list keeps draws_ order, newest first.
        if (day >= start && day <= end) list.push_back(draw);
      }
    }
  }
  response.set_content(nlohmann::json{{"data", {{"lotteryDraws", list}}}}.dump(), "application/json");
}

void FakeHongKongResults::AnswerMarksixDraw(const nlohmann::json& body, httplib::Response& response) {
  const auto errorList = [&response](int status, const std::string& message) {
    response.status = status;
    response.set_content(nlohmann::json{{"errors", {{{"message", message}}}}}.dump(), "application/json");
  };
  if (!body.contains("query") || !body["query"].is_string()) return errorList(400, "BAD_REQUEST");
  if (body["query"].get<std::string>() != WhitelistedMarksixDrawQuery()) return errorList(200, "WHITELIST_ERROR");
  // The operation takes no variables: none, or an empty object.
  if (body.contains("variables") && body["variables"] != nlohmann::json::object()) {
    return errorList(400, "BAD_VARIABLES");
  }
  nlohmann::json list = nlohmann::json::array();
  {
    std::lock_guard lock(mutex_);
    std::size_t drawn = 0;
    // Every draw whose status is not "Result", such as a coming draw, is listed. Of the drawn
    // ones, only the first kDrawnInMarksixDraw in newest-first order are listed.
    for (const nlohmann::json& draw : draws_) {
      if (draw["status"] != "Result") {
        list.push_back(draw);
      } else if (drawn++ < kDrawnInMarksixDraw) {
        list.push_back(draw);
      }
    }
  }
  const nlohmann::json timeOffset = {{"m6", 0}, {"ts", 1765630800000LL}};
  response.set_content(nlohmann::json{{"data", {{"timeOffset", timeOffset}, {"lotteryDraws", list}}}}.dump(),
                       "application/json");
}

// ---------------------------------------------------------------- Macau

FakeMacauHistory::FakeMacauHistory(const std::vector<FeedDraw>& macau, const std::vector<FeedDraw>& newMacau) {
  SetDraws(LotteryKind::Macau, macau);
  SetDraws(LotteryKind::NewMacau, newMacau);
  // The first capture is "macaujc" or "macaujc2" and the second is a four-digit year; any other
  // path gets no answer from this handler.
  server_.server().Get(R"(/history/(macaujc2?)/y/(\d{4}))",
                       [this](const httplib::Request& request, httplib::Response& response) {
                         Answer(request.matches[1], std::stoi(request.matches[2]), response);
                       });
  server_.Start();
}

namespace {
// Every kind other than NewMacau maps to "macaujc".
std::string SourceName(LotteryKind kind) { return kind == LotteryKind::NewMacau ? "macaujc2" : "macaujc"; }
}  // namespace

std::string FakeMacauHistory::Base(LotteryKind kind) const { return server_.Base() + "/history/" + SourceName(kind); }

std::vector<std::string> FakeMacauHistory::AskedYears() const {
  std::lock_guard lock(mutex_);
  return asked_;
}

void FakeMacauHistory::AnswerFrom(int fromRequest, FakeAnswer answer) {
  std::lock_guard lock(mutex_);
  faultFrom_ = fromRequest;
  fault_ = answer;
}

void FakeMacauHistory::SetDraws(LotteryKind kind, const std::vector<FeedDraw>& history) {
  std::vector<FeedDraw> sorted = history;
  std::sort(sorted.begin(), sorted.end(), [](const FeedDraw& a, const FeedDraw& b) { return a.date > b.date; });
  std::lock_guard lock(mutex_);
  std::vector<nlohmann::json>& draws = draws_[SourceName(kind)];
  draws.clear();
  for (const FeedDraw& draw : sorted) draws.push_back(DrawJson(draw));
}

void FakeMacauHistory::EditDraw(LotteryKind kind, const std::string& period,
                                const std::function<void(nlohmann::json&)>& edit) {
  std::lock_guard lock(mutex_);
  for (nlohmann::json& draw : draws_[SourceName(kind)]) {
    // The period is compared with the draw's expect text exactly.
    if (draw["expect"] == period) edit(draw);
  }
}

nlohmann::json FakeMacauHistory::DrawJson(const FeedDraw& draw) {
  std::string code;
  // Two digits each, joined by commas, with the special number last, for example
  // "01,02,03,04,05,06,07".
  for (int number : draw.numbers) code += (code.empty() ? "" : ",") + TwoDigits(number);
  nlohmann::ordered_json json;
  json["expect"] = draw.period;
  json["openCode"] = code;
  // Answer picks a year's draws by the first five characters of this text, such as "2024-".
  json["openTime"] = draw.date + " 21:32:32";
  json["wave"] = "red,green,blue,red,green,blue,red";
  json["zodiac"] = "鼠,牛,虎,兔,龙,蛇,马";
  return nlohmann::json(json);
}

void FakeMacauHistory::Answer(const std::string& source, int year, httplib::Response& response) {
  const int number = ++requests_;
  FakeAnswer fault;
  {
    std::lock_guard lock(mutex_);
    // Requests are recorded before any fault, as "macaujc/2024", so faulted requests appear in
    // AskedYears too.
    asked_.push_back(source + "/" + std::to_string(year));
    fault = number >= faultFrom_ ? fault_ : FakeAnswer::Draws;
  }
  if (fault != FakeAnswer::Draws) {
    // An HTTP error from this fake is status 500 with an HTML body.
    return AnswerBadly(fault, server_, response, 500, "<html>500 Internal Server Error</html>");
  }
  nlohmann::json list = nlohmann::json::array();
  {
    std::lock_guard lock(mutex_);
    const std::string prefix = std::to_string(year) + "-";
    // The route only lets through the two source names that the constructor filled.
    for (const nlohmann::json& draw : draws_[source]) {
      if (draw["openTime"].get<std::string>().starts_with(prefix)) list.push_back(draw);
    }
  }
  // A year with no draws yields an empty data array; the draws keep their newest-first order.
  response.set_content(nlohmann::json{{"data", list}}.dump(), "application/json");
}

}  // namespace stellix::test
