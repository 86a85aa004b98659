#pragma once
// The analysis reader of draw files (stellix-cli --draws, tests, benchmarks):
// the layout of the data folder's files (DrawFile.h) with the same field
// rules (a real day, numbers 1..49), read leniently: the lines stay in the
// file's order (newest first, as the Hong Kong feed lists them), and any
// non-empty period and a number twice in a draw are taken, so hand-made and
// what-if histories can be analysed. The data folder's files are read with
// the strict CheckDrawFile.

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "draws/DrawFile.h"
#include "draws/DrawHistory.h"
#include "draws/FeedWriter.h"

namespace stellix {

struct DrawCsvError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws DrawCsvError naming the line ("第 3 行：…") for a malformed line,
// a date that is no real day or a number outside 1..49, and for a file in
// another encoding or larger than kMaxDrawFileBytes. Blank lines, a header
// line and a UTF-8 byte-order mark are passed over.
std::vector<FeedDraw> ReadDrawCsvText(std::string_view text);
std::vector<FeedDraw> ReadDrawCsv(std::istream& in);
std::vector<FeedDraw> ReadDrawCsvFile(const std::string& path);

inline constexpr std::string_view kDrawCsvHeader = kDrawFileHeader;

// Writes the header line and one line per draw in the order given, so that
// ReadDrawCsv reads the same draws back.
void WriteDrawCsv(std::ostream& out, const std::vector<FeedDraw>& draws);

// Appends the draws to the history in their order (a draw file lists the
// newest first, as the Hong Kong feed does), each as the numbers text
// "n1,...,n7" the loaders hand to the history.
void AppendDraws(DrawHistory& history, const std::vector<FeedDraw>& draws);

}  // namespace stellix
