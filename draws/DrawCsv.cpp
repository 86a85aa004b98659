#include "draws/DrawCsv.h"

#include <charconv>
#include <fstream>
#include <ostream>

#include "text/TextCut.h"

namespace stellix {

namespace {

bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Reads one line's fields into `draw`; empty on success, else why the line
// is refused.
std::string ParseDrawLine(std::string_view line, FeedDraw& draw) {
  // Counting stops after a tenth field: a line of millions of commas is
  // refused without cutting it up.
  const FirstPiecesResult cut = FirstPieces(line, ",", 9, 10);
  const auto& fields = cut.pieces;
  if (cut.count != 9) {
    return cut.count > 9 ? "expected 9 fields, found more" : "expected 9 fields, found " + std::to_string(cut.count);
  }
  draw.period = std::string(fields[0]);
  draw.date = std::string(fields[1]);
  if (draw.period.empty()) return "empty period";
  if (!IsDate(draw.date)) return "date is not YYYY-MM-DD";
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string_view field = fields[2 + i];
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || value < 1 || value > 49) {
      return "number " + std::to_string(i + 1) + " is not in 1..49";
    }
    draw.numbers[i] = value;
  }
  return {};
}

// Runs `onLine(lineNumber, draw, why)` for every line that is not blank and
// not the header; stops when it returns false.
template <typename OnLine>
void ForEachDrawLine(std::istream& in, OnLine onLine) {
  std::string line;
  std::size_t lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (lineNumber == 1 && line.starts_with("period")) continue;
    FeedDraw draw;
    const std::string why = ParseDrawLine(line, draw);
    if (!onLine(lineNumber, std::move(draw), why)) return;
  }
}

std::string LineError(std::size_t lineNumber, const std::string& why) {
  return "line " + std::to_string(lineNumber) + ": " + why;
}

}  // namespace

std::vector<FeedDraw> ReadDrawCsv(std::istream& in) {
  std::vector<FeedDraw> draws;
  ForEachDrawLine(in, [&](std::size_t lineNumber, FeedDraw draw, const std::string& why) {
    if (!why.empty()) throw DrawCsvError(LineError(lineNumber, why));
    draws.push_back(std::move(draw));
    return true;
  });
  return draws;
}

DrawCsvCheck CheckDrawCsv(std::istream& in, std::size_t keptErrors) {
  DrawCsvCheck check;
  ForEachDrawLine(in, [&](std::size_t lineNumber, FeedDraw draw, const std::string& why) {
    if (why.empty()) {
      check.draws.push_back(std::move(draw));
    } else {
      if (check.errors.size() < keptErrors) check.errors.push_back(LineError(lineNumber, why));
      ++check.errorCount;
    }
    return true;
  });
  return check;
}

void WriteDrawCsv(std::ostream& out, const std::vector<FeedDraw>& draws) {
  out << kDrawCsvHeader << '\n';
  for (const FeedDraw& draw : draws) {
    out << draw.period << ',' << draw.date;
    for (int number : draw.numbers) out << ',' << number;
    out << '\n';
  }
}

void AppendDraws(DrawHistory& history, const std::vector<FeedDraw>& draws) {
  std::string numbers;
  for (const FeedDraw& draw : draws) {
    numbers.clear();
    for (int number : draw.numbers) {
      if (!numbers.empty()) numbers += ',';
      numbers += std::to_string(number);
    }
    history.AppendDraw(draw.period, numbers);
  }
}

std::vector<FeedDraw> ReadDrawCsvFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DrawCsvError("cannot open " + path);
  return ReadDrawCsv(in);
}

}  // namespace stellix
