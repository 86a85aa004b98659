// The strict reader of the data folder's draw files: either order, a
// byte-order mark, CR LF; every fault named by its line and value; whole
// files refused for their encoding or size.
#include "draws/DrawFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"

namespace stellix {
namespace {

// The header line that CheckDrawFileText and FormatDrawFile use.
const std::string kHeader = "period,date,n1,n2,n3,n4,n5,n6,special\n";

std::vector<std::string> Periods(const std::vector<FeedDraw>& draws) {
  std::vector<std::string> periods;
  for (const FeedDraw& draw : draws) periods.push_back(draw.period);
  return periods;
}

// Each text must check clean and yield the same three draws sorted newest first, whatever the
// input order. The third text repeats 2025003 with identical content, and that repeat is merged
// without an error.
TEST(DrawFile, EitherOrderWithOrWithoutMarkHeaderOrCarriageReturnsGivesTheSameDraws) {
  const std::vector<std::string> newestFirst = {"2025003", "2025002", "2025001"};
  const std::string texts[] = {
      kHeader +
          "2025003,2025-01-07,1,2,3,4,5,6,7\n2025002,2025-01-04,8,9,10,11,12,13,14\n"
          "2025001,2025-01-02,15,16,17,18,19,20,21\n",
      // Oldest first, a byte-order mark, CR LF, no header, blank lines, a
      // last line without its end, numbers with leading zeros.
      "\xEF\xBB\xBF"
      "2025001,2025-01-02,15,16,17,18,19,20,21\r\n\r\n2025002,2025-01-04,08,09,10,11,12,13,14\r\n"
      "2025003,2025-01-07,1,2,3,4,5,6,7",
      // Any order, and an identical repeat merged silently.
      kHeader +
          "2025002,2025-01-04,8,9,10,11,12,13,14\n2025003,2025-01-07,1,2,3,4,5,6,7\n"
          "2025001,2025-01-02,15,16,17,18,19,20,21\n2025003,2025-01-07,1,2,3,4,5,6,7\n",
  };
  for (const std::string& text : texts) {
    const DrawFileCheck check = CheckDrawFileText(text);
    // On failure, prints the first line fault or, when there is none, the whole-file refusal.
    EXPECT_TRUE(check.ok()) << text << (check.errors.empty() ? check.refusal : check.errors[0]);
    EXPECT_EQ(Periods(check.draws), newestFirst) << text;
    ASSERT_EQ(check.draws.size(), 3u);
    EXPECT_EQ(check.draws[1].numbers, (std::array<int, 7>{8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(check.draws[1].date, "2025-01-04");
  }
}

TEST(DrawFile, EveryFaultNamesItsLineAndValue) {
  const std::pair<std::string, std::string> cases[] = {
      {"2025003,2025-01-07,1,2,3,4,5,6,50", "第 2 行：号码 50 不在 1–49 之内"},
      {"2025003,2025-01-07,0,2,3,4,5,6,7", "第 2 行：号码 0 不在 1–49 之内"},
      {"2025003,2025-01-07,1,2,3,4,5,6,100", "第 2 行：号码 100 不在 1–49 之内"},
      {"2025003,2025-01-07,1,2,3,4,5,7,7", "第 2 行：号码 7 在同一期出现两次"},
      {"2025003,2025-01-07,1,2,3,4,5,6,-7", "第 2 行：号码 -7 不是数字"},
      {"2025003,2025-01-07,1,2,3,4,5,6,+7", "第 2 行：号码 +7 不是数字"},
      {"2025003,2025-01-07,1,2,3,4,5,6, 7", "第 2 行：号码  7 不是数字"},
      {"2025003,2025-01-07,1,2,3,4,5,6,", "第 2 行：号码 （空） 不是数字"},
      {"25003,2025-01-07,1,2,3,4,5,6,7", "第 2 行：期号 25003 不是 7 位数字"},
      {"2025000,2025-01-07,1,2,3,4,5,6,7", "第 2 行：期号 2025000 的期数是 000"},
      {"2025003,2025-1-7,1,2,3,4,5,6,7", "第 2 行：日期 2025-1-7 不是 YYYY-MM-DD"},
      {"2025003,2025-02-29,1,2,3,4,5,6,7", "第 2 行：日期 2025-02-29 不是 YYYY-MM-DD 格式的真实日期"},
      {"2025003,2025-01-07,1,2,3,4,5,6", "第 2 行：应有 9 个字段（期号、日期、6 个平码、特码），实有 8 个"},
      {"2025003,2025-01-07,1,2,3,4,5,6,7,8", "第 2 行：应有 9 个字段（期号、日期、6 个平码、特码），实有 9 个以上"},
      // What the feeds use as separators cannot pass in any field.
      {"2025003#2025004,2025-01-07,1,2,3,4,5,6,7", "第 2 行：期号 2025003#2025004 不是 7 位数字"},
      {"2025003|x,2025-01-07,1,2,3,4,5,6,7", "第 2 行：期号 2025003|x 不是 7 位数字"},
      {"$2025003,2025-01-07,1,2,3,4,5,6,7", "第 2 行：期号 $2025003 不是 7 位数字"},
      {"2025003,2025-01-07$,1,2,3,4,5,6,7", "第 2 行：日期 2025-01-07$ 不是"},
      {"2025003,2025-01-07,1,2,3,4,5,6+7,8", "第 2 行：号码 6+7 不是数字"},
      {"2025003,2025-01-07,1,2,3,4,5,6,7#", "第 2 行：号码 7# 不是数字"},
      {"2025003,2025-01-07,1,2,3,4,5,6,7;", "第 2 行：号码 7; 不是数字"},
      // A long value is cut where it is named.
      {std::string(100, '9') + ",2025-01-07,1,2,3,4,5,6,7", "第 2 行：期号 " + std::string(40, '9') + "… 不是"},
  };
  for (const auto& [line, message] : cases) {
    // The good line after each fault shows that one bad line drops only itself.
    const DrawFileCheck check = CheckDrawFileText(kHeader + line + "\n2025002,2025-01-04,1,2,3,4,5,6,7\n");
    EXPECT_FALSE(check.ok()) << line;
    ASSERT_EQ(check.errors.size(), 1u) << line;
    EXPECT_TRUE(check.errors[0].starts_with(message)) << check.errors[0];
    EXPECT_EQ(Periods(check.draws), std::vector<std::string>{"2025002"}) << line;
  }
}

TEST(DrawFile, APeriodTwiceOrADateBackwardsIsAFaultNamingBothLines) {
  DrawFileCheck check = CheckDrawFileText(kHeader +
                                          "2025003,2025-01-07,1,2,3,4,5,6,7\n"
                                          "2025002,2025-01-04,1,2,3,4,5,6,7\n"
                                          "2025003,2025-01-07,1,2,3,4,5,6,8\n");
  ASSERT_EQ(check.errorCount, 1u);
  EXPECT_EQ(check.errors[0], "第 4 行：期号 2025003 与第 2 行重复，但号码或日期不同");

  check = CheckDrawFileText(kHeader +
                            "2025003,2025-01-07,1,2,3,4,5,6,7\n"
                            "2025002,2025-01-09,1,2,3,4,5,6,7\n"
                            "2025001,2025-01-02,1,2,3,4,5,6,7\n");
  ASSERT_EQ(check.errorCount, 1u);
  EXPECT_EQ(check.errors[0], "第 3 行：期号 2025002 的日期 2025-01-09 晚于第 2 行较新一期 2025003 的日期 2025-01-07");
}

TEST(DrawFile, AllFaultsAreCountedAndTheFirstOnesKept) {
  std::string text = kHeader;
  for (int i = 0; i < 30; ++i) text += "2025" + std::to_string(100 + i) + ",2025-01-07,1,2,3,4,5,6,50\n";
  const DrawFileCheck check = CheckDrawFileText(text, 3);
  EXPECT_EQ(check.errorCount, 30u);
  ASSERT_EQ(check.errors.size(), 3u);
  EXPECT_TRUE(check.errors[2].starts_with("第 4 行：")) << check.errors[2];
}

// UTF-16 is recognised from interleaved NUL bytes with or without a byte-order mark, and a NUL
// inside otherwise single-byte text is refused. Each case gives one whole-file refusal and zero
// per-line errors.
TEST(DrawFile, AnotherEncodingOrTooLargeAFileIsRefusedWhole) {
  const std::string line = "2025001,2025-01-02,1,2,3,4,5,6,7\r\n";
  std::string littleEndian, bigEndian;
  for (char c : line) {
    littleEndian += {c, '\0'};
    bigEndian += {'\0', c};
  }
  const std::pair<std::string, std::string> cases[] = {
      {"\xFF\xFE" + littleEndian, "文件是 UTF-16 LE 编码"},
      {"\xFE\xFF" + bigEndian, "文件是 UTF-16 BE 编码"},
      {littleEndian, "文件是 UTF-16 LE 编码"},
      {bigEndian, "文件是 UTF-16 BE 编码"},
      {std::string("\xFF\xFE\0\0", 4), "文件是 UTF-32 LE 编码"},
      {line + std::string(1, '\0') + line, "文件含有 NUL 字节"},
  };
  for (const auto& [text, refusal] : cases) {
    const DrawFileCheck check = CheckDrawFileText(text);
    EXPECT_TRUE(check.refusal.starts_with(refusal)) << check.refusal;
    EXPECT_EQ(check.errorCount, 0u);  // one refusal, not a complaint per line
    EXPECT_FALSE(check.ok());
  }
  // One byte over the loader's limit: both sizes named.
  const DrawFileCheck large = CheckDrawFileText(std::string(kMaxDrawFileBytes + 1, '\n'));
  EXPECT_EQ(large.refusal,
            "文件有 16777217 字节，超过开奖记录文件的上限 16777216 字节（数据服务器一次最多送出这么多）");
  EXPECT_TRUE(CheckDrawFileText(std::string(kMaxDrawFileBytes, '\n')).ok());
}

// A missing file counts as ok with no draws and sets missing. A file grown to 60 MiB (62914560
// bytes) is refused by its size alone, and a folder is refused as not a regular file.
TEST(DrawFile, AFileIsCheckedBySizeBeforeItIsRead) {
  test::TempFolder folder;
  const auto file = folder.path() / "hk-draws.csv";
  DrawFileCheck check = CheckDrawFile(file);
  EXPECT_TRUE(check.missing);
  EXPECT_TRUE(check.ok());
  EXPECT_TRUE(check.draws.empty());

  std::ofstream(file) << kHeader << "2025001,2025-01-02,1,2,3,4,5,6,7\n";
  check = CheckDrawFile(file);
  EXPECT_FALSE(check.missing);
  EXPECT_EQ(Periods(check.draws), std::vector<std::string>{"2025001"});

  std::filesystem::resize_file(file, 60u << 20);  // sparse: nothing of it is read
  check = CheckDrawFile(file);
  EXPECT_TRUE(check.refusal.starts_with("文件有 62914560 字节，超过开奖记录文件的上限 16777216 字节")) << check.refusal;

  check = CheckDrawFile(folder.path());
  EXPECT_EQ(check.refusal, "不是普通文件");
}

// DrawFault returns an empty string for a good draw, otherwise a message with no line prefix. A
// 1993 period with number 49 is accepted.
TEST(DrawFile, EachDrawIsJudgedByTheRulesOfAServedDraw) {
  const std::pair<FeedDraw, std::string> cases[] = {
      {{"2025134", "2025-12-28", {7, 10, 11, 19, 25, 30, 45}}, ""},
      {{"1993001", "1993-01-05", {1, 2, 3, 4, 5, 6, 49}}, ""},
      {{"2025134", "2025-12-28", {7, 10, 11, 19, 25, 30, 7}}, "号码 7 在同一期出现两次"},
      {{"2025134", "2025-12-28", {7, 10, 11, 19, 25, 30, 64}}, "号码 64 不在 1–49 之内"},
      {{"2025134", "2025-13-01", {7, 10, 11, 19, 25, 30, 45}}, "日期 2025-13-01 不是 YYYY-MM-DD 格式的真实日期"},
      {{"2025134+", "2025-12-28", {7, 10, 11, 19, 25, 30, 45}}, "期号 2025134+ 不是 7 位数字（4 位年份加 3 位期数）"},
  };
  for (const auto& [draw, fault] : cases) EXPECT_EQ(DrawFault(draw), fault) << draw.period;
}

// FormatDrawFile writes the header, LF endings and unpadded numbers in the given order, and the
// check reads the same draws back.
TEST(DrawFile, AWrittenFileReadsBackTheSame) {
  const std::vector<FeedDraw> draws = {{"2025134", "2025-12-28", {7, 10, 11, 19, 25, 30, 45}},
                                       {"2025133", "2025-12-25", {1, 2, 4, 30, 41, 43, 13}}};
  const std::string text = FormatDrawFile(draws);
  EXPECT_EQ(text, kHeader + "2025134,2025-12-28,7,10,11,19,25,30,45\n2025133,2025-12-25,1,2,4,30,41,43,13\n");
  const DrawFileCheck check = CheckDrawFileText(text);
  ASSERT_TRUE(check.ok());
  ASSERT_EQ(check.draws.size(), 2u);
  EXPECT_EQ(check.draws[1].numbers, draws[1].numbers);
  EXPECT_EQ(check.draws[1].date, draws[1].date);
}

TEST(DrawFile, TheSampleFileOfTheTestsIsAGoodDrawFile) {
  // The macro gives the repository's test data folder, and string-literal concatenation appends
  // the file name.
  const DrawFileCheck check = CheckDrawFile(STELLIX_REPO_TEST_DATA_DIR "/hk-draws-sample.csv");
  EXPECT_TRUE(check.ok()) << (check.errors.empty() ? check.refusal : check.errors[0]);
  EXPECT_EQ(check.draws.size(), 468u);
}

}  // namespace
}  // namespace stellix
