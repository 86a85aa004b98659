/*
 * Reads draw files for analysis: the whole text is refused or accepted first, then each line is
 * parsed and checked, and the first faulty line ends the read with a DrawCsvError that names it.
 * The stream and file readers load the bytes and hand them to the same text reader; the writer and
 * AppendDraws turn draws back into file text or history rows.
 */
#include "draws/DrawCsv.h"

#include <iterator>
#include <ostream>

namespace stellix {

namespace {

// The rules an analysis history needs: a period to show, and the fields the
// grid decorates (its date, its numbers) as the served files have them.
std::string AnalysisDrawFault(const FeedDraw& draw) {
  // Only emptiness of the period is checked here.
  if (draw.period.empty()) return "期号为空";
  if (std::string fault = DateFault(draw.date); !fault.empty()) return fault;
  for (int number : draw.numbers) {
    if (std::string fault = NumberFault(number); !fault.empty()) return fault;
  }
  return {};
}

}  // namespace

std::vector<FeedDraw> ReadDrawCsvText(std::string_view text) {
  if (std::string refusal = DrawFileRefusal(text); !refusal.empty()) throw DrawCsvError(refusal);
  std::vector<FeedDraw> draws;
  ForEachDrawFileLine(text, [&](std::size_t lineNumber, std::string_view line) {
    FeedDraw draw;
    // Field parsing runs first, so the analysis rules apply only to a line that parsed.
    std::string why = ReadDrawFields(line, draw);
    if (why.empty()) why = AnalysisDrawFault(draw);
    if (!why.empty()) throw DrawCsvError(LineFault(lineNumber, why));
    draws.push_back(std::move(draw));
    return true;
  });
  return draws;
}

std::vector<FeedDraw> ReadDrawCsv(std::istream& in) {
  const std::string text(std::istreambuf_iterator<char>(in), {});
  return ReadDrawCsvText(text);
}

std::vector<FeedDraw> ReadDrawCsvFile(const std::string& path) {
  std::string bytes;
  bool missing = false;
  if (std::string refusal = ReadDrawFileBytes(path, bytes, missing); !refusal.empty()) {
    // The path is put before the refusal so the message names the file.
    throw DrawCsvError(path + "：" + refusal);
  }
  return ReadDrawCsvText(bytes);
}

void WriteDrawCsv(std::ostream& out, const std::vector<FeedDraw>& draws) { out << FormatDrawFile(draws); }

void AppendDraws(DrawHistory& history, const std::vector<FeedDraw>& draws) {
  std::string numbers;
  for (const FeedDraw& draw : draws) {
    // The numbers are joined unpadded: 7 and 12 give "7,12".
    numbers.clear();
    for (int number : draw.numbers) {
      if (!numbers.empty()) numbers += ',';
      numbers += std::to_string(number);
    }
    history.AppendDraw(draw.period, numbers);
  }
}

}  // namespace stellix
