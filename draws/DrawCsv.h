#pragma once
// Reads a draw file of the layout period,date,n1,n2,n3,n4,n5,n6,special
// (a header line first, newest draw first), as the data server serves it.

#include <cstddef>
#include <istream>
#include <ostream>
#include <string_view>
#include <stdexcept>
#include <string>
#include <vector>

#include "draws/DrawHistory.h"
#include "draws/FeedWriter.h"

namespace stellix {

struct DrawCsvError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws DrawCsvError naming the line for a malformed line or a number
// outside 1..49. Blank lines are skipped.
std::vector<FeedDraw> ReadDrawCsv(std::istream& in);
std::vector<FeedDraw> ReadDrawCsvFile(const std::string& path);

// The same rules over the whole file: every good line's draw, and the bad
// lines, each "line N: why" (the first `keptErrors` of them kept, all
// counted), so a file can be refused with all its faults named at once.
struct DrawCsvCheck {
  std::vector<FeedDraw> draws;
  std::vector<std::string> errors;
  std::size_t errorCount = 0;
};
DrawCsvCheck CheckDrawCsv(std::istream& in, std::size_t keptErrors = 20);

inline constexpr std::string_view kDrawCsvHeader = "period,date,n1,n2,n3,n4,n5,n6,special";

// Writes the header line and one line per draw in the order given, so that
// ReadDrawCsv reads the same draws back.
void WriteDrawCsv(std::ostream& out, const std::vector<FeedDraw>& draws);

// Appends the draws to the history in their order (a draw file lists the
// newest first, as the Hong Kong feed does), each as the numbers text
// "n1,...,n7" the loaders hand to the history.
void AppendDraws(DrawHistory& history, const std::vector<FeedDraw>& draws);

}  // namespace stellix
