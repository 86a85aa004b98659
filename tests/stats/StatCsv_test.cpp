// The CSV files of the statistics and the trend grid: byte-order mark, CR LF
// lines, the page's headers, quoting.
#include <gtest/gtest.h>

#include "stats/StatCsv.h"
#include "stats/StatFixture.h"
#include "support/Table2024.h"

namespace stellix {
namespace {

// The parity figures over the newest four draws: 和 (49 in rows 0 and 2) counts 2 of 4, 50%, and is
// marked 热; 单 and 双, once each, are marked 冷.
TEST(StatCsv, StatisticsTableWithItsHeaders) {
  const ItemStatistics statistics =
      ComputeItemStatistics(test::CountedByEyeDraws(), StatItemKind::Parity, 4, *test::Table2024());
  EXPECT_EQ(StatisticsCsv(statistics),
            "\xEF\xBB\xBF"
            "单双,出现次数,出现率%,理论%,当前遗漏,最大遗漏,冷热\r\n"
            "单,1,25,48.9796,3,3,冷\r\n"
            "双,1,25,48.9796,1,2,冷\r\n"
            "和,2,50,2.04082,0,1,热\r\n");
}

// Rows run oldest first. A cell shows the item where it came out and otherwise the draws since it
// last did: 大 came out in 2024003, then was missing for 1, 2 and 3 draws.
TEST(StatCsv, TrendGridWithItsSummaryRows) {
  const TrendGrid grid = BuildTrendGrid(test::CountedByEyeDraws(), StatItemKind::Size, 4);
  EXPECT_EQ(TrendCsv(grid),
            "\xEF\xBB\xBF"
            "期号,大,小,和\r\n"
            "2024003,大,1,3\r\n"
            "2024004,1,2,和\r\n"
            "2024005,2,小,1\r\n"
            "2024006,3,1,和\r\n"
            "出现次数,1,1,2\r\n"
            "平均遗漏,1.5,1.5,0.666667\r\n"
            "最大遗漏,3,2,1\r\n"
            "最大连出,1,1,1\r\n");
}

TEST(StatCsv, FieldsWithCommasOrQuotesAreQuoted) {
  const DrawSnapshot draws = test::HistoryOfTexts({{"24,\"1\"", "1,2,3,4,5,6,7"}});
  const std::string csv = TrendCsv(BuildTrendGrid(*draws, StatItemKind::Colour, 1));
  // The period holds a comma and quotes, so the field is wrapped in quotes and each inner quote is
  // doubled.
  EXPECT_NE(csv.find("\r\n\"24,\"\"1\"\"\",红,1,1\r\n"), std::string::npos) << csv;
}

}  // namespace
}  // namespace stellix
