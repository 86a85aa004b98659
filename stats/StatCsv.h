#pragma once
// The statistics table and the trend grid as the files a player keeps: CSV in
// UTF-8 with a byte-order mark (so spreadsheet programs read the Chinese),
// CR LF line ends, fields with a comma, a quote or a line break quoted. The
// pages' 导出CSV and `stellix-cli ... --csv` write these same texts.

#include <string>
#include <string_view>
#include <vector>

#include "stats/ItemStatistics.h"
#include "stats/TrendGrid.h"

namespace stellix {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Appends one field, quoted (its quotes doubled) when it holds a comma, a
// quote or a line break: the rule of every CSV file the program writes.
void AppendCsvField(std::string& out, std::string_view field);

// The column headers of the statistics table: the kind's caption (特码,
// 生肖 ...), 出现次数, 出现率%, 理论%, 当前遗漏, 最大遗漏.
std::vector<std::string> StatisticsHeaders(StatItemKind kind);

// One row per item in item order, under the headers.
std::string StatisticsCsv(const ItemStatistics& statistics);
// 期号 and the items; one row per draw, oldest first, the item's label where
// it came out and its omission elsewhere; then the four summary rows.
std::string TrendCsv(const TrendGrid& grid);

}  // namespace stellix
