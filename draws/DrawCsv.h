#pragma once
// Reads a draw file of the layout period,date,n1,n2,n3,n4,n5,n6,special
// (a header line first, newest draw first), as the data server serves it.

#include <istream>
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

// Appends the draws to the history in their order (a draw file lists the
// newest first, as the Hong Kong feed does), each as the numbers text
// "n1,...,n7" the loaders hand to the history.
void AppendDraws(DrawHistory& history, const std::vector<FeedDraw>& draws);

}  // namespace stellix
