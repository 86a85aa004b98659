#include "draws/DrawFeeds.h"

#include <chrono>
#include <ctime>

#include "text/Gbk.h"
#include "net/HttpFetch.h"
#include "text/TextCut.h"
#include "domain/LotteryKind.h"

namespace stellix {

FeedReaders NetworkFeedReaders(std::stop_token stop, int timeoutSeconds) {
  FeedReaders readers;
  readers.hongKong = [stop, timeoutSeconds](const std::string& url) {
    FetchRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    return GbkToUtf8(Fetch(request, stop).body);
  };
  readers.macau = [stop, timeoutSeconds](const std::string& url) {
    return GbkToUtf8(PlainGet(url, timeoutSeconds, stop).body);
  };
  return readers;
}

std::string MacauFeedPath(std::string_view kindText, int year) {
  std::string path(kindText == LotteryKindText(LotteryKind::NewMacau) ? kNewMacauFeedBase : kMacauFeedBase);
  path += std::to_string(year);
  return path;
}

std::size_t ParseHongKongFeed(std::string_view text, const DrawSink& sink) {
  std::string payload = TextBetween(text, "$", "$", 0);
  for (char& c : payload) {
    if (c == '+') c = ',';
  }
  std::size_t draws = 0;
  for (const std::string& record : SplitPieces(payload, "#")) {
    const auto fields = SplitPieces(record, "|");
    if (fields.size() != 2) continue;
    sink(fields[0], fields[1]);
    ++draws;
  }
  return draws;
}

std::size_t ParseMacauFeed(std::string_view text, std::size_t drawsSoFar, const DrawSink& sink) {
  if (drawsSoFar >= kMacauDrawLimit) return drawsSoFar;
  for (const std::string& piece : SplitPieces(text, "},")) {
    const std::string period = TextBetween(piece, "expect\":\"", "\"", 0);
    const std::string numbers = TextBetween(piece, "openCode\":\"", "\"", 0);
    sink(period, numbers);
    if (++drawsSoFar >= kMacauDrawLimit) break;
  }
  return drawsSoFar;
}

std::size_t LoadHongKongDraws(std::string_view server, std::size_t drawsAlready, const FeedReader& read,
                              const DrawSink& sink) {
  if (drawsAlready >= kHongKongFetchBelow) return 0;
  const std::string text = read(std::string(server) + std::string(kHongKongFeedPath));
  return ParseHongKongFeed(text, sink);
}

std::size_t LoadMacauDraws(std::string_view server, std::string_view kindText, int currentYear,
                           const FeedReader& read, const DrawSink& sink) {
  std::size_t draws = ParseMacauFeed(read(std::string(server) + MacauFeedPath(kindText, currentYear)), 0, sink);
  if (draws < kMacauPreviousYearBelow) {
    draws = ParseMacauFeed(read(std::string(server) + MacauFeedPath(kindText, currentYear - 1)), draws, sink);
  }
  return draws;
}

int CurrentYear() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

}  // namespace stellix
