/*
 * Builds each CSV text row by row into one string: AppendRow joins a row's fields with commas
 * through AppendCsvField and ends it with CR LF. StatisticsCsv and TrendCsv both start from the
 * byte-order mark, write the header row, then one row per item or per draw; TrendCsv adds four
 * summary rows built by SummaryRow.
 */
#include "stats/StatCsv.h"

#include "text/NumberText.h"

namespace stellix {

void AppendCsvField(std::string& out, std::string_view field) {
  // A field without a comma, quote, CR or LF goes out as it is.
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // Each quote is doubled inside the quotes: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

namespace {

void AppendRow(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvField(out, fields[i]);
  }
  // Every row, the last included, ends with CR LF.
  out += "\r\n";
}

// The caption first, then one cell per value formatted by `write` (IntText or FigureText).
template <typename Value, typename Write>
std::vector<std::string> SummaryRow(const std::string& caption, const std::vector<Value>& values, Write write) {
  std::vector<std::string> row{caption};
  for (const Value& value : values) row.push_back(write(value));
  return row;
}

std::string IntText(int value) { return std::to_string(value); }

}  // namespace

std::vector<std::string> StatisticsHeaders(StatItemKind kind) {
  return {std::string(StatItemCaption(kind)), "出现次数", "出现率%", "理论%", "当前遗漏", "最大遗漏", "冷热"};
}

std::string StatisticsCsv(const ItemStatistics& statistics) {
  std::string out(kUtf8ByteOrderMark);
  AppendRow(out, StatisticsHeaders(statistics.kind));
  for (const ItemFigures& figures : statistics.items) {
    AppendRow(out,
              {figures.item, IntText(figures.count), FigureText(figures.percent), FigureText(figures.expectedPercent),
               IntText(figures.omission), IntText(figures.maxOmission), std::string(HeatText(figures.heat))});
  }
  return out;
}

std::string TrendCsv(const TrendGrid& grid) {
  std::string out(kUtf8ByteOrderMark);
  std::vector<std::string> row{"期号"};
  for (const std::string& label : grid.Labels()) row.push_back(label);
  AppendRow(out, row);
  for (std::size_t r = 0; r < grid.RowCount(); ++r) {
    row.assign(1, grid.Period(r));
    for (std::size_t item = 0; item < grid.ItemCount(); ++item)
      row.push_back(grid.CameOut(r, item) ? grid.Labels()[item] : IntText(grid.Omission(r, item)));
    AppendRow(out, row);
  }
  const TrendSummary& summary = grid.Summary();
  const std::vector<std::string>& captions = TrendSummaryCaptions();
  // The captions are read by index 0 to 3, in the order count, mean omission, longest omission,
  // longest run.
  AppendRow(out, SummaryRow(captions[0], summary.count, IntText));
  AppendRow(out, SummaryRow(captions[1], summary.meanOmission, FigureText));
  AppendRow(out, SummaryRow(captions[2], summary.maxOmission, IntText));
  AppendRow(out, SummaryRow(captions[3], summary.maxRun, IntText));
  return out;
}

}  // namespace stellix
