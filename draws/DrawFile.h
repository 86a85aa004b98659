#pragma once
// The draw file of the data folder (hk-draws.csv and its siblings): the
// layout period,date,n1,n2,n3,n4,n5,n6,special, one draw per line, and the
// rules a draw must obey before the data server may serve it. Every rule
// lives here once: the strict check of a whole file below, the lenient
// analysis reader (DrawCsv.h) and the draw sources all use these pieces.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "draws/FeedWriter.h"
#include "net/HttpFetch.h"

namespace stellix {

inline constexpr std::string_view kDrawFileHeader = "period,date,n1,n2,n3,n4,n5,n6,special";

// The largest draw file the store takes. The Hong Kong feed serves a whole
// file in one answer, which the loader reads up to kMaxFetchBodyBytes. A
// served draw is "2025134|07,10,11,19,25,30+45#" (29 bytes); the shortest
// line of a draw in the file is "2025134,2025-12-28,1,2,3,4,5,6,7\n" (33
// bytes), so a file within the loader's limit always serves within it too.
// (The Macau feeds serve one year, at most 999 draws, per answer.)
inline constexpr std::size_t kServedDrawBytes = 29;
inline constexpr std::size_t kShortestDrawLineBytes = 33;
static_assert(kServedDrawBytes + 2 <= kShortestDrawLineBytes, "a served draw is never longer than its line");
inline constexpr std::uintmax_t kMaxDrawFileBytes = kMaxFetchBodyBytes;

struct DrawFileCheck {
  std::vector<FeedDraw> draws;      // the good draws, newest first (by period, descending)
  std::vector<std::string> errors;  // the first `keptErrors` faults, each naming its line and value
  std::size_t errorCount = 0;       // all faults counted
  std::string refusal;              // why the whole file is refused: another encoding, too large, unreadable
  bool missing = false;             // the file does not exist (no draws, and that is no fault)
  bool ok() const { return refusal.empty() && errorCount == 0; }
};

// The strict reader: either order (sorted by period), an optional UTF-8
// byte-order mark, LF or CR LF, an optional header line, blank lines
// skipped. Identical repeats of a draw are merged; a period twice with other
// numbers or another date, and a date that goes backwards as the periods go
// forwards, are faults naming both lines.
DrawFileCheck CheckDrawFileText(std::string_view bytes, std::size_t keptErrors = 20);
// The same for a file, its size checked before it is read.
DrawFileCheck CheckDrawFile(const std::filesystem::path& file, std::size_t keptErrors = 20);

// Why a text cannot be read as a draw file at all ("" when it can): larger
// than kMaxDrawFileBytes (both sizes named), or in another encoding (UTF-16
// or UTF-32, named by its byte-order mark or its NUL bytes).
std::string DrawFileRefusal(std::string_view bytes);

// Reads a whole file of at most kMaxDrawFileBytes into `bytes`: "" on
// success, else why not (too large with both sizes, not a file, unreadable).
// `missing` tells a file that does not exist.
std::string ReadDrawFileBytes(const std::filesystem::path& file, std::string& bytes, bool& missing);

// "" when one draw obeys the rules of a served draw, else why not (Chinese):
// a period of seven digits, a year and a number from 001; a real day
// YYYY-MM-DD; seven numbers from 1 to 49, none twice. The sources check
// every draw they receive with it.
std::string DrawFault(const FeedDraw& draw);
// The single rules DrawFault is made of, for readers that apply only some.
std::string DateFault(std::string_view date);
std::string NumberFault(int number);

// The header line and one line per draw in the order given (newest first
// for the data folder's files), LF line ends, numbers without leading zeros.
std::string FormatDrawFile(const std::vector<FeedDraw>& newestFirst);

// The lines of a draw file's text one by one: the UTF-8 byte-order mark, a
// header line (a first line starting "period"), blank lines and a CR before
// the LF are passed over. `onLine(lineNumber, line)` returns false to stop.
template <typename OnLine>
void ForEachDrawFileLine(std::string_view text, OnLine&& onLine) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (lineNumber == 1 && line.starts_with("period")) continue;
    if (!onLine(lineNumber, line)) return;
  }
}

// Reads one line's nine fields into `draw`: "" on success, else why not. It
// checks the layout only (nine fields, numbers written as digits); the
// readers apply the draw rules to what it gives.
std::string ReadDrawFields(std::string_view line, FeedDraw& draw);

// "第 12 行：" + why.
std::string LineFault(std::size_t lineNumber, std::string_view why);

}  // namespace stellix
