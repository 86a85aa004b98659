// The draw feeds, the notice and stellix-cli load against the real
// stellix-feedd on a free loopback port.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <nlohmann/json.hpp>

#include "app/Notice.h"
#include "draws/DrawFeeds.h"
#include "text/Gbk.h"
#include "net/HttpFetch.h"
#include "storage/Database.h"
#include "draws/DrawCsv.h"
#include "support/DrawBuilders.h"
#include "support/DrawFiles.h"
#include "support/FeeddProcess.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

// Runs a loader with a sink that records each period and numbers text, and returns the pairs in
// the order they were served.
std::vector<std::pair<std::string, std::string>> Collect(const std::function<void(const DrawSink&)>& load) {
  std::vector<std::pair<std::string, std::string>> draws;
  load([&draws](std::string_view period, std::string_view numbers) {
    draws.emplace_back(std::string(period), std::string(numbers));
  });
  return draws;
}

// The sample draw file of the repository goes out and comes back through the
// feed unchanged: every draw, in the file's order, as "n1,...,n7" texts.
TEST(FeedServer, SampleHongKongFileArrivesWhole) {
  // Serves the repository's sample file as the Hong Kong feed.
  test::FeeddProcess server({"--hk", test::SampleDrawFile()});
  ASSERT_TRUE(server.ok());
  const FeedReaders readers = NetworkFeedReaders();
  const auto draws =
      Collect([&](const DrawSink& sink) { LoadHongKongDraws(server.Base(), 0, readers.hongKong, sink); });
  const std::vector<FeedDraw> file = ReadDrawCsvFile(test::SampleDrawFile());
  ASSERT_EQ(draws.size(), file.size());
  // More than 300 draws keeps the whole-history comparison from passing on a nearly empty file.
  ASSERT_GT(file.size(), 300u);
  for (std::size_t i = 0; i < file.size(); ++i) {
    std::string numbers;
    // Builds the expected text from the file's seven numbers, e.g. 7, 10, 11 become "07,10,11".
    for (int n : file[i].numbers) numbers += (numbers.empty() ? "" : ",") + test::TwoDigits(n);
    EXPECT_EQ(draws[i], (std::pair<std::string, std::string>{file[i].period, numbers})) << i;
  }
}

TEST(FeedServer, RealHongKongHistoryArrivesWhole) {
  // Skipped where the real draw file is absent.
  if (!test::HaveRealDraws()) GTEST_SKIP() << test::NoRealDrawsMessage();
  test::FeeddProcess server({"--hk", test::RealDrawFile()});
  ASSERT_TRUE(server.ok());
  const FeedReaders readers = NetworkFeedReaders();
  const auto draws =
      Collect([&](const DrawSink& sink) { LoadHongKongDraws(server.Base(), 0, readers.hongKong, sink); });
  // The count and the newest and oldest draws are fixed facts of the real file.
  ASSERT_EQ(draws.size(), 4288u);
  EXPECT_EQ(draws.front(), (std::pair<std::string, std::string>{"2025134", "07,10,11,19,25,30,45"}));
  EXPECT_EQ(draws.back().first, "1993001");
}

TEST(FeedServer, SampleMacauKindsStopAt120NewestFirst) {
  // With no file options, both Macau kinds are served from sample data.
  test::FeeddProcess server({});
  ASSERT_TRUE(server.ok());
  const FeedReaders readers = NetworkFeedReaders();
  const int year = CurrentYear();
  for (const std::string kind : {"澳门六合彩", "澳门新六合彩"}) {
    const auto draws =
        Collect([&](const DrawSink& sink) { LoadMacauDraws(server.Base(), kind, year, readers.macau, sink); });
    ASSERT_EQ(draws.size(), 120u) << kind;
    // Periods are compared as text, which for period texts of equal length means strictly
    // decreasing, newest first.
    for (std::size_t i = 1; i < draws.size(); ++i) EXPECT_GT(draws[i - 1].first, draws[i].first) << kind;
    for (const auto& [period, numbers] : draws) {
      // Seven distinct two-digit numbers 01..49.
      ASSERT_EQ(numbers.size(), 20u) << numbers;
      std::set<int> distinct;
      // Offsets 0, 3, ..., 18 read the seven numbers; a set of size 7 means no number repeats.
      for (std::size_t i = 0; i < 20; i += 3) distinct.insert(std::stoi(numbers.substr(i, 2)));
      EXPECT_EQ(distinct.size(), 7u) << numbers;
      EXPECT_GE(*distinct.begin(), 1);
      EXPECT_LE(*distinct.rbegin(), 49);
    }
  }
  // The two kinds have their own histories.
  const auto macau =
      Collect([&](const DrawSink& s) { LoadMacauDraws(server.Base(), "澳门六合彩", year, readers.macau, s); });
  const auto newMacau =
      Collect([&](const DrawSink& s) { LoadMacauDraws(server.Base(), "澳门新六合彩", year, readers.macau, s); });
  // Unequal histories show that the two kinds are not served from one source.
  EXPECT_NE(macau, newMacau);
}

TEST(FeedServer, MacauFileIsServedByYearAndTheShortYearIsTopped) {
  test::TempFolder folder;
  const auto file = folder.path() / "macau.csv";
  // 98 draws of 2025 (2025198 down to 2025101), then 50 of 2024 (2024300 down
  // to 2024251).
  std::vector<FeedDraw> written = test::DrawsOfYear(2025, 198, 98, "2025-05-01", [](int i) {
    // Draw 0's special is 98 % 43 + 7 = 19, which the first served row shows; draw 97 gets 1 + 7 =
    // 8.
    return std::array<int, 7>{1, 2, 3, 4, 5, 6, (98 - i) % 43 + 7};
  });
  for (const FeedDraw& draw :
       test::DrawsOfYear(2024, 300, 50, "2024-11-01", [](int) { return std::array<int, 7>{7, 8, 9, 10, 11, 12, 13}; }))
    written.push_back(draw);
  test::WriteDrawCsv(file, written);
  test::FeeddProcess server({"--macau", file.string()});
  ASSERT_TRUE(server.ok());
  const FeedReaders readers = NetworkFeedReaders();
  const auto draws =
      Collect([&](const DrawSink& sink) { LoadMacauDraws(server.Base(), "澳门六合彩", 2025, readers.macau, sink); });
  // Asking for 2025 gives its 98 draws, 2025198 down to 2025101, then 22 draws of 2024 to reach
  // 120: 2024300 down to 2024279.
  ASSERT_EQ(draws.size(), 120u);
  EXPECT_EQ(draws[0], (std::pair<std::string, std::string>{"2025198", "01,02,03,04,05,06,19"}));
  EXPECT_EQ(draws[97].first, "2025101");
  EXPECT_EQ(draws[98].first, "2024300");
  EXPECT_EQ(draws[119].first, "2024279");
  // The notice reports the file's total of 98 + 50 = 148 draws, not only the ones served.
  EXPECT_NE(ConnectToDataServer(server.Base()).text.find("澳门六合彩：开奖数据来自文件，共148期"), std::string::npos);
}

TEST(FeedServer, NoticeAdmitsThisVersionAndNamesItsSponsorPage) {
  test::FeeddProcess server({});
  ASSERT_TRUE(server.ok());
  // No version text is passed: the default version is admitted, and the notice names the sample
  // data.
  const NoticeDecision decision = ConnectToDataServer(server.Base());
  EXPECT_EQ(decision.outcome, NoticeOutcome::Admitted);
  EXPECT_NE(decision.text.find("示例数据"), std::string::npos) << decision.text;
  EXPECT_EQ(decision.sponsorAddress, server.Base() + "/zt/sponsor.html");
  // The sponsor page is fetched from the announced address and decoded from GBK before searching.
  const FetchResult page =
      Fetch({.url = decision.sponsorAddress, .method = "", .proxy = "", .headers = "", .body = ""});
  EXPECT_NE(GbkToUtf8(page.body).find("赞助广告"), std::string::npos);
  // The wire really is GBK.
  const FetchResult raw =
      Fetch({.url = server.Base() + "/zt/6hbz.txt", .method = "", .proxy = "", .headers = "", .body = ""});
  // The raw body lacks the UTF-8 bytes of the text but holds its GBK encoding.
  EXPECT_EQ(raw.body.find("版本号"), std::string::npos);
  EXPECT_NE(raw.body.find(Utf8ToGbk("版本号")), std::string::npos);
}

TEST(FeedServer, AnotherVersionIsAdmittedWithBothTexts) {
  test::FeeddProcess server({});
  ASSERT_TRUE(server.ok());
  // An older version text is passed; the decision stays Admitted, with the update text placed
  // before the welcome text and a blank CRLF line between them.
  const NoticeDecision decision = ConnectToDataServer(server.Base(), "版本号：19990101");
  // Another version: the server's rule "不更新可使用" still lets it in, with both texts.
  EXPECT_EQ(decision.outcome, NoticeOutcome::Admitted);
  EXPECT_TRUE(decision.text.starts_with("有新版本可用，请到下载网站更新。\r\n\r\n欢迎使用Stellix。")) << decision.text;
}

TEST(FeedServer, FailedNoticeGivesTheFailureText) {
  // The notice path fails with 503, and the decision carries the program's own failure text, not
  // the server's body.
  test::FeeddProcess server({"--fail-path", "/zt/6hbz.txt", "--fail-status", "503"});
  ASSERT_TRUE(server.ok());
  const NoticeDecision decision = ConnectToDataServer(server.Base());
  EXPECT_EQ(decision.outcome, NoticeOutcome::Failed);
  EXPECT_EQ(decision.text, NoticeFailureText());
}

TEST(FeedServer, DelayedFeedTimesOutWithEmptyBytes) {
  // Only /zt/6.asp is held back, by 4000 ms.
  test::FeeddProcess server({"--delay-ms", "4000", "--delay-path", "/zt/6.asp"});
  ASSERT_TRUE(server.ok());
  const auto start = std::chrono::steady_clock::now();
  const FetchResult result = Fetch(
      {.url = server.Base() + "/zt/6.asp", .method = "", .proxy = "", .headers = "", .body = "", .timeoutSeconds = 1});
  EXPECT_EQ(result.outcome, FetchOutcome::TimedOut);
  EXPECT_TRUE(result.body.empty());
  // Under 3 seconds shows that the client gave up near its 1-second timeout rather than waiting
  // out the delay.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // Other paths are not delayed.
  EXPECT_EQ(PlainGet(server.Base() + "/zt/ip.asp?a=6h", 1).outcome, FetchOutcome::Completed);
}

TEST(FeedServer, OversizedRequestIsRefused) {
  test::FeeddProcess server({});
  ASSERT_TRUE(server.ok());
  // A POST with a 200 KiB body.
  const FetchResult result = Fetch({.url = server.Base() + "/zt/ip.asp?a=6h",
                                    .method = "POST",
                                    .proxy = "",
                                    .headers = "",
                                    .body = std::string(200 * 1024, 'x')});
  EXPECT_EQ(result.status, 413);
}

TEST(CliLoad, PrintsTheCorrectedHistoryAsJsonLines) {
  test::FeeddProcess server({});
  ASSERT_TRUE(server.ok());
  test::TempFolder folder;
  // Corrections go to a database file in a fresh folder.
  const auto db = folder.path() / "6h.ini";

  // The newest sample draw, to be corrected.
  auto [status, plain] =
      test::RunCommand(std::string(STELLIX_CLI_PATH) + " load --lottery new-macau --server " + server.Base());
  ASSERT_EQ(status, 0);
  const auto firstLine = plain.substr(0, plain.find('\n'));
  const auto newest = nlohmann::json::parse(firstLine);
  const std::string period = newest["period"];
  {
    auto opened = Database::Open(db);
    ASSERT_TRUE(opened) << opened.error;
    ASSERT_TRUE(opened.database->SaveCorrection("澳门新六合彩", {period, "1,2,3,4,5,6,7"}));
  }
  auto [status2, corrected] =
      test::RunCommand(std::string(STELLIX_CLI_PATH) + " load --lottery 澳门新六合彩 --server " + server.Base() +
                       " --db " + db.string());
  ASSERT_EQ(status2, 0);
  // The kind's Traditional name is the same kind, with the same corrections.
  EXPECT_EQ(test::RunCommand(std::string(STELLIX_CLI_PATH) + " load --lottery 澳門新六合彩 --server " + server.Base() +
                             " --db " + db.string()),
            std::make_pair(0, corrected));
  std::istringstream lines(corrected);
  std::string line;
  std::vector<nlohmann::json> rows;
  while (std::getline(lines, line)) rows.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(rows.size(), 120u);
  // Checks the raw text, not the parsed value, so the period key must come first with exactly this
  // spacing.
  EXPECT_EQ(firstLine.substr(0, 12), "{\"period\": \"");  // the period leads each line
  EXPECT_EQ(rows[0]["period"], period);
  // The correction "1,2,3,4,5,6,7" is shown as two-digit numbers: cell 0 is "01" and cell 6 starts
  // with "07 ".
  EXPECT_EQ(rows[0]["cells"][0], "01");
  EXPECT_EQ(rows[0]["cells"][6].get<std::string>().substr(0, 3), "07 ");
  // The background values the CLI prints for the seven corrected numbers.
  EXPECT_EQ(rows[0]["backgrounds"], (nlohmann::json{255, 255, 0xFF0000, 0xFF0000, 32768, 32768, 255}));
}

TEST(FeedServer, SlowClientsTricklingTheirHeadersDoNotHoldUpOthers) {
  test::FeeddProcess server({});
  ASSERT_TRUE(server.ok());
  // Eight clients that send the start of a request line and then nothing.
  std::vector<int> slow;
  // Each socket sends a request line and part of a header, then stays silent.
  for (int i = 0; i < 8; ++i) {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    constexpr std::string_view kStart = "GET /zt/6.asp HTTP/1.1\r\nHo";
    ASSERT_EQ(send(sock, kStart.data(), kStart.size(), MSG_NOSIGNAL), static_cast<ssize_t>(kStart.size()));
    slow.push_back(sock);
  }
  const auto start = std::chrono::steady_clock::now();
  // A normal request must still be answered within a second while the eight connections stay open.
  const FetchResult answer = PlainGet(server.Base() + "/zt/ip.asp?a=6h", 3);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(answer.outcome, FetchOutcome::Completed);
  EXPECT_EQ(answer.body, "ok");
  EXPECT_LT(took, std::chrono::seconds(1));
  // A client still trickling past the request deadline is answered with
  // an error at most and its connection closed.
  char buffer[512];
  ssize_t got = 1;
  // Reads the first slow connection until the server closes it and recv returns 0; an error reply
  // may come first; at most ten reads, each waiting up to 10 seconds.
  for (int round = 0; round < 10 && got > 0; ++round) {
    pollfd waiting{slow[0], POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 10000), 1);
    got = recv(slow[0], buffer, sizeof(buffer), 0);
  }
  EXPECT_EQ(got, 0);
  for (int sock : slow) close(sock);
}

TEST(CliLoad, AFailedDownloadExitsNonZeroNamingItsCause) {
  // No --fail-status is given, so the failing path answers 500.
  test::FeeddProcess server({"--fail-path", "/zt/6haomen.asp"});
  ASSERT_TRUE(server.ok());
  auto [status, output] =
      test::RunCommand(std::string(STELLIX_CLI_PATH) + " load --lottery macau --server " + server.Base() + " 2>&1");
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("HTTP 500：" + server.Base() + "/zt/6haomen.asp?a=macaujc/y/"), std::string::npos) << output;
  // No "period" in the output means that no draw line was printed.
  EXPECT_EQ(output.find("period"), std::string::npos) << output;
}

TEST(CliLoad, RefusesAnUnknownKindAndReportsAnUnreachableServer) {
  // An unknown kind is an argument error, exit 2.
  EXPECT_EQ(test::RunCommand(std::string(STELLIX_CLI_PATH) + " load --lottery 体彩 2>/dev/null").first, 2);
  int port = 0;
  {
    // The server stops when the block ends, leaving a port that no longer answers.
    test::FeeddProcess server({});
    ASSERT_TRUE(server.ok());
    port = server.port();
  }
  // Loading from that unreachable server also exits with 2.
  EXPECT_EQ(test::RunCommand(std::string(STELLIX_CLI_PATH) +
                             " load --lottery hk --server http://127.0.0.1:" + std::to_string(port) + " 2>/dev/null")
                .first,
            2);
}

}  // namespace
}  // namespace stellix
