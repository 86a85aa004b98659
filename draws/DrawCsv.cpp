#include "draws/DrawCsv.h"

#include <charconv>
#include <fstream>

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

}  // namespace

std::vector<FeedDraw> ReadDrawCsv(std::istream& in) {
  std::vector<FeedDraw> draws;
  std::string line;
  std::size_t lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (lineNumber == 1 && line.starts_with("period")) continue;
    // Counting stops after a tenth field: a line of millions of commas is
    // refused without cutting it up.
    const FirstPiecesResult cut = FirstPieces(line, ",", 9, 10);
    const auto& fields = cut.pieces;
    const auto fail = [&](const std::string& why) {
      throw DrawCsvError("line " + std::to_string(lineNumber) + ": " + why);
    };
    if (cut.count != 9)
      fail(cut.count > 9 ? "expected 9 fields, found more" : "expected 9 fields, found " + std::to_string(cut.count));
    FeedDraw draw;
    draw.period = std::string(fields[0]);
    draw.date = std::string(fields[1]);
    if (draw.period.empty()) fail("empty period");
    if (!IsDate(draw.date)) fail("date is not YYYY-MM-DD");
    for (std::size_t i = 0; i < 7; ++i) {
      const std::string_view field = fields[2 + i];
      int value = 0;
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc() || end != field.data() + field.size() || value < 1 || value > 49) {
        fail("number " + std::to_string(i + 1) + " is not in 1..49");
      }
      draw.numbers[i] = value;
    }
    draws.push_back(std::move(draw));
  }
  return draws;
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
