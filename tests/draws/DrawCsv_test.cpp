/*
 * Checks the plain CSV reader and writer of draws and the two feed texts built from draws. Text
 * reaches ReadDrawCsv through an in-memory stream. The reader either returns FeedDraw rows or
 * throws DrawCsvError, whose message starts with the faulty line's number. Rows then go out
 * through FormatHongKongFeed, FormatMacauFeed or WriteDrawCsv, and the last test reads written
 * text back to prove the round trip.
 */
#include "draws/DrawCsv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace stellix {
namespace {

std::vector<FeedDraw> Read(const std::string& text) {
  std::istringstream in(text);
  return ReadDrawCsv(in);
}

// A header line, CR LF endings, a blank line and a last line ending in LF alone all read. The
// blank line gives no draw, so two rows come back in file order.
TEST(DrawCsv, ReadsTheDrawFileLayout) {
  const auto draws = Read(
      "period,date,n1,n2,n3,n4,n5,n6,special\r\n"
      "2025134,2025-12-28,7,10,11,19,25,30,45\r\n"
      "\r\n"
      "2025133,2025-12-25,1,2,4,30,41,43,13\n");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].period, "2025134");
  EXPECT_EQ(draws[0].date, "2025-12-28");
  EXPECT_EQ(draws[0].numbers, (std::array<int, 7>{7, 10, 11, 19, 25, 30, 45}));
  EXPECT_EQ(draws[1].numbers[6], 13);
  // The feed texts written from it.
  EXPECT_EQ(FormatHongKongFeed(draws), "$2025134|07,10,11,19,25,30+45#2025133|01,02,04,30,41,43+13$");
  // In the Hong Kong text above, $ wraps the records, # joins them, | follows the period and +
  // comes before the special number, all numbers padded to two digits. The Macau text appends a
  // fixed time to the date and lists the special number as the seventh openCode entry.
  EXPECT_EQ(FormatMacauFeed({draws[1]}),
            "{\"code\":1,\"data\":[{\"expect\":\"2025133\",\"openCode\":\"01,02,04,30,41,43,13\","
            "\"openTime\":\"2025-12-25 21:32:32\"}]}");
}

TEST(DrawCsv, MalformedLinesAreNamed) {
  const std::pair<std::string, std::string> bad[] = {
      {"2025134,2025-12-28,7,10,11,19,25,30\n", "第 1 行：应有 9 个字段"},
      {"period,date\n2025134,2025-12-28,7,10,11,19,25,30,50\n", "第 2 行：号码 50 不在 1–49 之内"},
      {"2025134,2025-12-28,7,x,11,19,25,30,45\n", "第 1 行：号码 x 不是数字"},
      {"2025134,28.12.2025,7,10,11,19,25,30,45\n", "第 1 行：日期 28.12.2025"},
      {"2025134,2025-02-30,7,10,11,19,25,30,45\n", "第 1 行：日期 2025-02-30"},
      {",2025-12-28,7,10,11,19,25,30,45\n", "第 1 行：期号为空"},
      {std::string("\xFF\xFEp\0e\0", 6), "文件是 UTF-16 LE 编码"},
  };
  for (const auto& [text, message] : bad) {
    try {
      Read(text);
      // Reached only when Read returns instead of throwing.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const DrawCsvError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(message)) << e.what();
    }
  }
}

TEST(DrawCsv, AnalysisFilesKeepTheirOrderAndTakeWhatTheGridCanShow) {
  // Oldest first stays oldest first, a short period and a number twice are
  // taken: an analysis history is the player's own; a byte-order mark is
  // passed over.
  const auto draws = Read(
      "\xEF\xBB\xBFperiod,date,n1,n2,n3,n4,n5,n6,special\n"
      "25001,2025-01-02,1,1,3,4,5,6,49\n"
      "25002,2025-01-04,1,2,3,4,5,6,7\n");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].period, "25001");
  EXPECT_EQ(draws[1].period, "25002");
}

// Written text uses LF and unpadded numbers, and a five-digit period survives the round trip
// unchanged.
TEST(DrawCsv, WrittenDrawsReadBackTheSame) {
  const std::vector<FeedDraw> draws = {{"2025134", "2025-12-28", {7, 10, 11, 19, 25, 30, 45}},
                                       {"25001", "2025-01-02", {1, 2, 3, 4, 5, 6, 49}}};
  std::ostringstream out;
  WriteDrawCsv(out, draws);
  EXPECT_EQ(out.str(),
            "period,date,n1,n2,n3,n4,n5,n6,special\n2025134,2025-12-28,7,10,11,19,25,30,45\n"
            "25001,2025-01-02,1,2,3,4,5,6,49\n");
  const auto back = Read(out.str());
  ASSERT_EQ(back.size(), 2u);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    EXPECT_EQ(back[i].period, draws[i].period);
    EXPECT_EQ(back[i].date, draws[i].date);
    EXPECT_EQ(back[i].numbers, draws[i].numbers);
  }
}

}  // namespace
}  // namespace stellix
