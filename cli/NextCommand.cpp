// stellix-cli next: the newest draw of a kind and its next draw, as the data
// server serves them in its source status, printed as one JSON object:
// {"lottery", "sample", "newest": {"period", "date", "weekday", "special",
// "zodiac", "colour"}, "next": {"period", "date", "weekday", "close",
// "draw_time"}}. Hong Kong's next draw is the one the server read from the
// official source ("close": the close of sales); the Macau kinds draw every
// evening, so theirs is computed ("draw_time": the usual time). "next" is
// null when no next draw is known, "newest" when the server has no draw.
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

#include "cli/CommandRegistry.h"
#include "cli/DrawSource.h"
#include "cli/JsonOutput.h"
#include "draws/DrawDate.h"
#include "draws/NextDraw.h"
#include "draws/SourceStatus.h"
#include "net/DataServer.h"

namespace stellix::cli {
namespace {

struct NextOptions {
  std::string lottery;
  std::string server;
};

nlohmann::ordered_json NewestJson(const SourceStatus& status) {
  const std::optional<DrawFacts> facts = DrawFactsOf(status.newest, status.newestDate, status.newestSpecial);
  if (!facts) return nullptr;
  nlohmann::ordered_json newest;
  newest["period"] = facts->period;
  newest["date"] = facts->date;
  newest["weekday"] = facts->weekday;
  newest["special"] = facts->special;
  newest["zodiac"] = facts->zodiac;
  newest["colour"] = facts->colour;
  return newest;
}

nlohmann::ordered_json NextJson(const SourceStatus& status) {
  const std::optional<NextDraw> next = NextDrawOf(status, std::chrono::system_clock::now());
  if (!next) return nullptr;
  const auto textOrNull = [](const std::string& text) -> nlohmann::ordered_json {
    if (text.empty()) return nullptr;
    return text;
  };
  nlohmann::ordered_json json;
  json["period"] = textOrNull(next->period);
  json["date"] = next->date;
  json["weekday"] = std::string(ChineseWeekday(*ParseDrawDate(next->date)));
  json["close"] = next->closeOfSales ? nlohmann::ordered_json(next->closeDate + " " + next->time) : nullptr;
  json["draw_time"] = next->closeOfSales ? nullptr : nlohmann::ordered_json(next->time);
  return json;
}

void RunNext(const NextOptions& options) {
  const LotteryKind kind = *LotteryKindFromText(LotteryKindTextOf(options.lottery));
  const std::string server = ResolveDataServer(options.server);
  const std::optional<std::vector<SourceStatus>> statuses = FetchSourceStatus(server);
  if (!statuses) throw CommandFailure("the data server " + server + " gave no source status");
  const SourceStatus* status = nullptr;
  for (const SourceStatus& candidate : *statuses) {
    if (candidate.kind == kind) status = &candidate;
  }
  if (status == nullptr) {
    throw CommandFailure("the data server " + server + " names no " + std::string(LotteryKindKey(kind)) + " draws");
  }
  nlohmann::ordered_json answer;
  answer["lottery"] = LotteryKindKey(kind);
  answer["sample"] = status->sample;
  answer["newest"] = NewestJson(*status);
  answer["next"] = NextJson(*status);
  PrintJsonLine(answer);
}

const CommandRegistration kNext([](CLI::App& app) {
  auto options = std::make_shared<NextOptions>();
  CLI::App* next = app.add_subcommand(
      "next",
      "Print the newest draw of a kind and its next draw as the data server serves them: {\"lottery\", "
      "\"sample\", \"newest\": {\"period\", \"date\", \"weekday\", \"special\", \"zodiac\", \"colour\"}, \"next\": "
      "{\"period\", \"date\", \"weekday\", \"close\", \"draw_time\"}}; exit 1 when the server gives no status");
  next->add_option("--lottery", options->lottery,
                   "hk, macau or new-macau (or 香港六合彩, 澳门六合彩, 澳门新六合彩, 澳門六合彩, 澳門新六合彩)")
      ->required();
  next->add_option("--server", options->server,
                   "data server base address (default: $STELLIX_SERVER, else http://127.0.0.1:8086)");
  next->callback([options] { RunNext(*options); });
});

}  // namespace
}  // namespace stellix::cli
