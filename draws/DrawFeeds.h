#pragma once
// The draw feeds of the data server: their addresses, how each text format
// is cut into draws, how many draws are kept, and the order of the steps.
// A loader hands each draw to a sink in feed order (newest first) as the
// period text and the numbers text "n1,...,n7"; the caller appends them to
// the draw history and applies the corrections afterwards.

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace stellix {

inline constexpr std::string_view kHongKongFeedPath = "/zt/6.asp";
inline constexpr std::string_view kMacauFeedBase = "/zt/6haomen.asp?a=macaujc/y/";
inline constexpr std::string_view kNewMacauFeedBase = "/zt/6haomen.asp?a=macaujc2/y/";

// The Macau loaders stop at 120 draws, and fetch the previous year when the
// current year gave fewer than 99 draws (the grid then has fewer than 100
// rows with its header).
inline constexpr std::size_t kMacauDrawLimit = 120;
inline constexpr std::size_t kMacauPreviousYearBelow = 99;
// The Hong Kong loader fetches only while the history holds fewer than 19
// draws (a grid of fewer than 20 rows with its header).
inline constexpr std::size_t kHongKongFetchBelow = 19;

using DrawSink = std::function<void(std::string_view period, std::string_view numbers)>;
// Reads one feed address; returns the body as UTF-8 text, "" on failure.
using FeedReader = std::function<std::string(const std::string& url)>;

struct FeedReaders {
  FeedReader hongKong;  // HttpFetch GET
  FeedReader macau;     // the plain HTTP/1.0 GET
};

// Readers that go to the network, convert the GBK bodies to UTF-8 and give
// up when `stop` is requested. timeoutSeconds 0 means 90 s.
FeedReaders NetworkFeedReaders(std::stop_token stop = {}, int timeoutSeconds = 0);

// "/zt/6haomen.asp?a=macaujc2/y/" + year for the New Macau kind, the
// "macaujc" address for every other kind text.
std::string MacauFeedPath(std::string_view kindText, int year);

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
// Returns the number of draws given to the sink.
std::size_t LoadHongKongDraws(std::string_view server, std::size_t drawsAlready, const FeedReader& read,
                              const DrawSink& sink);

// Fetches the current year's Macau list of the kind, then the previous
// year's when the first gave too few draws. The caller empties the history
// first. Returns the number of draws given to the sink.
std::size_t LoadMacauDraws(std::string_view server, std::string_view kindText, int currentYear,
                           const FeedReader& read, const DrawSink& sink);

// The Gregorian year of today's local date.
int CurrentYear();

}  // namespace stellix
