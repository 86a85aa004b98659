#pragma once
// The draw feeds of the data server: their addresses, how each text format
// is cut into draws, how many draws are kept, and the order of the steps.
// A loader hands each draw to a sink in feed order (newest first) as the
// period text and the numbers text "n1,...,n7"; the caller appends them to
// the draw history and applies the corrections afterwards.
//
// A load fails, and says why, when a fetch times out, breaks, answers with
// a status other than 2xx, grows past the body cap, or answers with a text
// that holds no draw and is neither empty nor an empty list (an error page,
// random bytes, a list cut short). The data server (stellix-feedd) answers
// the same addresses from the same table below.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "domain/LotteryKind.h"

namespace stellix {

// The Hong Kong feed's path, and the Macau feeds' path whose query is
// "a=" + source + "/y/" + year.
inline constexpr std::string_view kHongKongFeedPath = "/zt/6.asp";
inline constexpr std::string_view kMacauFeedPath = "/zt/6haomen.asp";

struct MacauFeedSource {
  LotteryKind kind;
  std::string_view source;  // "macaujc", "macaujc2"
};
inline constexpr std::array<MacauFeedSource, 2> kMacauFeedSources = {{
    {LotteryKind::Macau, "macaujc"},
    {LotteryKind::NewMacau, "macaujc2"},
}};

// The value of a Macau feed's "a" parameter: source + "/y/" + year.
std::string MacauFeedQueryValue(LotteryKind kind, int year);
// The Macau kind and the year text of an "a" value the server receives;
// nothing unless it is a source, "/y/" and four digits.
struct MacauFeedQuery {
  LotteryKind kind;
  std::string year;
};
std::optional<MacauFeedQuery> ParseMacauFeedQueryValue(std::string_view value);

// The Macau loaders stop at 120 draws, and fetch the previous year when the
// current year gave fewer than 99 draws (the grid then has fewer than 100
// rows with its header).
inline constexpr std::size_t kMacauDrawLimit = 120;
inline constexpr std::size_t kMacauPreviousYearBelow = 99;
// The Hong Kong loader fetches only while the history holds fewer than 19
// draws (a grid of fewer than 20 rows with its header).
inline constexpr std::size_t kHongKongFetchBelow = 19;

// The longest period and numbers text a draw may hold, in characters: the
// sizes of a correction's columns (参考数 and 备用), so every draw the grid
// shows can be corrected. A server's answer holding a longer one (a record
// of one endless line would make the grid and the status bar lay out
// megabytes at every repaint) is refused: the load fails naming the draw.
inline constexpr std::size_t kMaxPeriodCharacters = 50;
inline constexpr std::size_t kMaxNumbersCharacters = 255;

using DrawSink = std::function<void(std::string_view period, std::string_view numbers)>;

// What reading one feed address gave: the body as UTF-8 text, or why
// there is none. A plain text converts to an answer that arrived.
struct FeedAnswer {
  FeedAnswer() = default;
  FeedAnswer(std::string body) : text(std::move(body)) {}  // NOLINT: an arrived answer reads as its text
  static FeedAnswer Failure(std::string why) {
    FeedAnswer answer;
    answer.failure = std::move(why);
    return answer;
  }
  bool failed() const { return !failure.empty(); }

  std::string text;
  std::string failure;  // e.g. "HTTP 500：http://…"; "" when the answer arrived
};
using FeedReader = std::function<FeedAnswer(const std::string& url)>;

// The end of one loader: draws given to the sink, and the failure that
// ended it ("" when it succeeded).
struct FeedLoad {
  std::size_t draws = 0;
  std::string failure;
  // A failure that did not fail the load: the previous Macau year could not
  // be read, so only the current year's draws are there.
  std::string note;
  bool failed() const { return !failure.empty(); }
};

struct FeedReaders {
  FeedReader hongKong;  // HttpFetch GET
  FeedReader macau;     // the plain HTTP/1.0 GET
};

// Readers that go to the network, convert the GBK bodies to UTF-8 and give
// up when `stop` is requested. timeoutSeconds 0 means 90 s. A time-out, a
// broken transfer, a status other than 2xx or a body larger than
// kMaxFetchBodyBytes is a failed answer naming its cause and the address.
FeedReaders NetworkFeedReaders(std::stop_token stop = {}, int timeoutSeconds = 0);

// "/zt/6haomen.asp?a=macaujc2/y/" + year for the New Macau kind, the
// "macaujc" address for every other kind text.
std::string MacauFeedPath(std::string_view kindText, int year);

// Why an arrived answer is no feed ("" when it is one): it holds no draw
// and is neither empty nor an empty list, or (Macau) its list is cut off
// before its end. `url` names the address in the text.
std::string HongKongAnswerFault(std::string_view text, std::string_view url);
std::string MacauAnswerFault(std::string_view text, std::string_view url);
// True when some "},"-piece of a Macau answer holds both of its markers.
bool MacauAnswerHoldsDraw(std::string_view text);

// The Hong Kong marked text: the payload between the first two "$", "+"
// read as ",", records split at "#", a record of exactly two "|" fields is
// one draw. Returns the number of draws given to the sink.
std::size_t ParseHongKongFeed(std::string_view text, const DrawSink& sink);

// Cuts a Macau list at every "}," and gives each piece's period and numbers
// to the sink, every piece counting as a draw whether or not its markers
// were found, until `drawsSoFar` reaches the limit. Returns the new count.
std::size_t ParseMacauFeed(std::string_view text, std::size_t drawsSoFar, const DrawSink& sink);

// Fetches the Hong Kong feed from `server` (a base address such as
// "http://127.0.0.1:8086") unless the history already holds enough draws.
// A failed or foreign answer gives no draw and fails the load.
FeedLoad LoadHongKongDraws(std::string_view server, std::size_t drawsAlready, const FeedReader& read,
                           const DrawSink& sink);

// Fetches the current year's Macau list of the kind, then the previous
// year's when the first gave too few draws (or none). The caller empties
// the history first. A failed or foreign current year gives no draw and
// fails the load; a failed previous year keeps the current year's draws
// and is only noted.
FeedLoad LoadMacauDraws(std::string_view server, std::string_view kindText, int currentYear, const FeedReader& read,
                        const DrawSink& sink);

// The Gregorian year of today's local date.
int CurrentYear();

}  // namespace stellix
