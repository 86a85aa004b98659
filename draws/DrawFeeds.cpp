#include "draws/DrawFeeds.h"

#include "domain/Today.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "draws/SourceRead.h"
#include "net/HttpFetch.h"
#include "text/Gbk.h"
#include "text/TextCut.h"
#include "text/Utf8Characters.h"

namespace stellix {

namespace {

constexpr std::string_view kPeriodMarker = "expect\":\"";
constexpr std::string_view kNumbersMarker = "openCode\":\"";
constexpr std::string_view kQuote = "\"";
constexpr std::string_view kMacauSeparator = "},";

std::string_view TrimmedOfBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Why one of the draws that `parse` gives (it runs the answer's parser on
// the sink it is handed) is too long for the grid, naming its place in the
// answer and the address; "" when every draw fits. Checked before any draw
// is handed on, so a refused answer puts nothing into the grid.
template <typename Parse>
std::string OversizedDrawFault(const std::string& url, Parse&& parse) {
  std::string fault;
  std::size_t draw = 0;
  const auto tooLong = [](std::string_view text, std::size_t limit) {
    return text.size() > limit && Utf8Length(text) > limit;
  };
  parse([&](std::string_view period, std::string_view numbers) {
    ++draw;
    if (!fault.empty()) return;
    std::string what;
    if (tooLong(period, kMaxPeriodCharacters)) {
      what = "期号超过 " + std::to_string(kMaxPeriodCharacters);
    } else if (tooLong(numbers, kMaxNumbersCharacters)) {
      what = "号码超过 " + std::to_string(kMaxNumbersCharacters);
    } else {
      return;
    }
    fault = "回答中第 " + std::to_string(draw) + " 条开奖记录的" + what + " 个字符：" + url;
  });
  return fault;
}

// The answer a fetch gives a feed reader: the converted body, or why there
// is none, naming the address, in the same words as the public sources'
// readers (the status bar shows them to the player).
FeedAnswer AnswerOf(const FetchResult& fetched, const std::string& url, int timeoutSeconds) {
  SourceSettings asked;
  asked.timeoutSeconds = timeoutSeconds;
  asked.maxBodyBytes = kMaxFetchBodyBytes;
  if (std::string failure = FetchFailure(fetched, url, asked); !failure.empty()) return FeedAnswer::Failure(failure);
  if (std::string failure = StatusFailure(fetched.status, url); !failure.empty()) return FeedAnswer::Failure(failure);
  try {
    return FeedAnswer(GbkToUtf8(fetched.body));
  } catch (const std::exception& e) {
    return FeedAnswer::Failure(std::string(e.what()) + "：" + url);
  }
}

// A Macau piece holds a draw when both of its markers are there.
bool HoldsMacauDraw(std::string_view piece) {
  return piece.find(kPeriodMarker) != std::string_view::npos && piece.find(kNumbersMarker) != std::string_view::npos;
}

}  // namespace

std::string MacauFeedQueryValue(LotteryKind kind, int year) {
  std::string_view source = kMacauFeedSources[0].source;
  for (const MacauFeedSource& known : kMacauFeedSources) {
    if (known.kind == kind) source = known.source;
  }
  return std::string(source) + "/y/" + std::to_string(year);
}

std::optional<MacauFeedQuery> ParseMacauFeedQueryValue(std::string_view value) {
  for (const MacauFeedSource& known : kMacauFeedSources) {
    const std::string prefix = std::string(known.source) + "/y/";
    if (!value.starts_with(prefix)) continue;
    const std::string_view year = value.substr(prefix.size());
    if (year.size() != 4) return std::nullopt;
    for (char c : year) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    return MacauFeedQuery{known.kind, std::string(year)};
  }
  return std::nullopt;
}

FeedReaders NetworkFeedReaders(std::stop_token stop, int timeoutSeconds) {
  FeedReaders readers;
  readers.hongKong = [stop, timeoutSeconds](const std::string& url) {
    FetchRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    return AnswerOf(Fetch(request, stop), url, timeoutSeconds);
  };
  readers.macau = [stop, timeoutSeconds](const std::string& url) {
    return AnswerOf(PlainGet(url, timeoutSeconds, stop), url, timeoutSeconds);
  };
  return readers;
}

std::string MacauFeedPath(std::string_view kindText, int year) {
  const LotteryKind kind = kindText == LotteryKindText(LotteryKind::NewMacau) ? LotteryKind::NewMacau
                                                                              : LotteryKind::Macau;
  return std::string(kMacauFeedPath) + "?a=" + MacauFeedQueryValue(kind, year);
}

std::size_t ParseHongKongFeed(std::string_view text, const DrawSink& sink) {
  std::string payload = TextBetween(text, "$", "$", 0);
  for (char& c : payload) {
    if (c == '+') c = ',';
  }
  std::size_t draws = 0;
  ForEachPiece(payload, "#", [&](std::string_view record) {
    const FirstPiecesResult fields = FirstPieces(record, "|", 2, 3);
    if (fields.count == 2) {
      sink(fields.pieces[0], fields.pieces[1]);
      ++draws;
    }
    return true;
  });
  return draws;
}

std::size_t ParseMacauFeed(std::string_view text, std::size_t drawsSoFar, const DrawSink& sink) {
  if (drawsSoFar >= kMacauDrawLimit) return drawsSoFar;
  ForEachPiece(text, kMacauSeparator, [&](std::string_view piece) {
    const std::string period = TextBetween(piece, kPeriodMarker, kQuote, 0);
    const std::string numbers = TextBetween(piece, kNumbersMarker, kQuote, 0);
    sink(period, numbers);
    return ++drawsSoFar < kMacauDrawLimit;
  });
  return drawsSoFar;
}

std::string HongKongAnswerFault(std::string_view text, std::string_view url) {
  const std::string_view trimmed = TrimmedOfBlanks(text);
  if (trimmed.empty() || trimmed == "$$") return {};
  if (ParseHongKongFeed(text, [](std::string_view, std::string_view) {}) > 0) return {};
  return "回答中没有开奖记录：" + std::string(url);
}

std::string MacauAnswerFault(std::string_view text, std::string_view url) {
  if (!MacauAnswerHoldsDraw(text)) {
    const std::string_view trimmed = TrimmedOfBlanks(text);
    // An empty answer, or a list with nothing in it ("[]", {"data":[]}).
    if (trimmed.empty() || trimmed.ends_with("[]") || trimmed.ends_with("[]}")) return {};
    return "回答中没有开奖记录：" + std::string(url);
  }
  // A list ends in "]" or "}" (after its last object); anything else is a
  // body that broke off, whose last piece would be half a draw.
  const std::string_view trimmed = TrimmedOfBlanks(text);
  if (!trimmed.ends_with(']') && !trimmed.ends_with('}')) return "回答不完整：" + std::string(url);
  return {};
}

bool MacauAnswerHoldsDraw(std::string_view text) {
  bool holdsDraw = false;
  ForEachPiece(text, kMacauSeparator, [&holdsDraw](std::string_view piece) {
    holdsDraw = HoldsMacauDraw(piece);
    return !holdsDraw;
  });
  return holdsDraw;
}

FeedLoad LoadHongKongDraws(std::string_view server, std::size_t drawsAlready, const FeedReader& read,
                           const DrawSink& sink) {
  FeedLoad load;
  if (drawsAlready >= kHongKongFetchBelow) return load;
  const std::string url = std::string(server) + std::string(kHongKongFeedPath);
  const FeedAnswer answer = read(url);
  if (answer.failed()) {
    load.failure = answer.failure;
    return load;
  }
  // A text without draws gives the sink nothing, so one pass both loads
  // and tells a feed from a foreign answer.
  load.failure = OversizedDrawFault(url, [&](const DrawSink& check) { ParseHongKongFeed(answer.text, check); });
  if (load.failed()) return load;
  load.draws = ParseHongKongFeed(answer.text, sink);
  if (load.draws == 0) load.failure = HongKongAnswerFault(answer.text, url);
  return load;
}

FeedLoad LoadMacauDraws(std::string_view server, std::string_view kindText, int currentYear, const FeedReader& read,
                        const DrawSink& sink) {
  FeedLoad load;
  const std::string currentUrl = std::string(server) + MacauFeedPath(kindText, currentYear);
  const FeedAnswer current = read(currentUrl);
  load.failure = current.failed() ? current.failure : MacauAnswerFault(current.text, currentUrl);
  if (load.failed()) return load;
  // An empty list gives no draws (cutting it would make a row of its
  // envelope). Both years are read and checked before a draw is handed on.
  const bool currentHoldsDraws = MacauAnswerHoldsDraw(current.text);
  std::size_t currentDraws = 0;
  if (currentHoldsDraws) {
    load.failure = OversizedDrawFault(currentUrl, [&](const DrawSink& check) {
      currentDraws = ParseMacauFeed(current.text, 0, check);
    });
    if (load.failed()) return load;
  }
  FeedAnswer previous;
  bool previousHoldsDraws = false;
  if (currentDraws < kMacauPreviousYearBelow) {
    const std::string previousUrl = std::string(server) + MacauFeedPath(kindText, currentYear - 1);
    previous = read(previousUrl);
    load.note = previous.failed() ? previous.failure : MacauAnswerFault(previous.text, previousUrl);
    if (load.note.empty() && MacauAnswerHoldsDraw(previous.text)) {
      // A previous year with a draw too long is refused like one that
      // could not be read: the current year's draws stay.
      load.note = OversizedDrawFault(previousUrl, [&](const DrawSink& check) {
        ParseMacauFeed(previous.text, currentDraws, check);
      });
      previousHoldsDraws = load.note.empty();
    }
  }
  if (currentHoldsDraws) load.draws = ParseMacauFeed(current.text, 0, sink);
  if (previousHoldsDraws) load.draws = ParseMacauFeed(previous.text, load.draws, sink);
  return load;
}

int CurrentYear() { return static_cast<int>(LocalToday().year()); }

}  // namespace stellix
