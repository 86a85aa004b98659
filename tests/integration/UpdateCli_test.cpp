// stellix-cli update against the loopback fakes of the sources: its lines,
// its messages and its exit status (0 answered, 1 source failed, 2 bad input).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/Today.h"
#include "draws/DrawDate.h"
#include "draws/DrawStore.h"
#include "support/CliRun.h"
#include "support/FakeDrawSources.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using test::OutputLines;
using test::RunCli;

// Formats the local date `count` days before today as a draw date, so the histories and --from
// values follow the real clock; DaysAgo(0) is today itself.
std::string DaysAgo(int count) { return FormatDrawDate(sys_days(LocalToday()) - days(count)); }

// Holds a temporary data folder, made-up Hong Kong draws from 120 days ago to yesterday, made-up
// Macau draws from 30 days ago to yesterday, and loopback fakes serving them. Members are
// initialised in declaration order, so `hongKong` and `macau` are filled before the fakes that
// take them.
struct UpdateCliTest : testing::Test {
  test::TempFolder folder;
  // The command reads up to the real today, so the fakes' draws end yesterday.
  std::vector<FeedDraw> hongKong =
      test::MadeUpHongKongHistory(*ParseDrawDate(DaysAgo(120)), *ParseDrawDate(DaysAgo(1)));
  std::vector<FeedDraw> macau = test::MadeUpMacauHistory(*ParseDrawDate(DaysAgo(30)), *ParseDrawDate(DaysAgo(1)), 1);
  test::FakeHongKongResults hongKongSource{hongKong};
  test::FakeMacauHistory macauSource{macau, {}};

  // Runs `update` for Hong Kong against the fake with the data folder and --pause-ms 0; extra
  // options such as {"--from", DaysAgo(150)} go after the fixed ones.
  test::CliResult UpdateHongKong(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {
        "update",     "--lottery", "hk", "--data-dir", folder.path().string(), "--source", hongKongSource.Address(),
        "--pause-ms", "0"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunCli(arguments);
  }
};

// The first run starts 150 days back, before the oldest fake draw, so every draw is added: one
// change line per draw plus the summary, in the fake history's order.
TEST_F(UpdateCliTest, PrintsEveryChangeThenTheSummaryAndASecondRunOnlyTheSummary) {
  const auto first = UpdateHongKong({"--from", DaysAgo(150)});
  ASSERT_EQ(first.status, 0) << first.err;
  const auto lines = OutputLines(first.out);
  ASSERT_EQ(lines.size(), hongKong.size() + 1);
  // Each change line is compared as parsed ordered JSON, so both the values and the key order
  // lottery, period, change, numbers must match.
  for (std::size_t i = 0; i < hongKong.size(); ++i) {
    nlohmann::ordered_json expected;
    expected["lottery"] = "hk";
    expected["period"] = hongKong[i].period;
    expected["change"] = "added";
    expected["numbers"] = hongKong[i].numbers;
    EXPECT_EQ(nlohmann::ordered_json::parse(lines[i]), expected) << lines[i];
  }
  std::string numbers;
  // Builds "n1, n2, ..." with a comma and a space, the spacing the command prints inside the
  // array.
  for (int number : hongKong[0].numbers) numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
  // The raw text check pins the ": " and ", " spacing that a parsed comparison would ignore.
  EXPECT_EQ(lines[0], R"({"lottery": "hk", "period": ")" + hongKong[0].period +
                          R"(", "change": "added", "numbers": [)" + numbers + "]}");
  // The summary counts every draw as added, names the first (newest) fake period and reports two
  // requests made to the fake.
  EXPECT_EQ(lines.back(), R"({"lottery": "hk", "added": )" + std::to_string(hongKong.size()) +
                              R"(, "changed": 0, "refused": 0, "newest": ")" + hongKong.front().period +
                              R"(", "requests": 2, "source": ")" + hongKongSource.Address() + R"("})");
  // The stored file's bytes are kept so that the second run can be shown to rewrite nothing.
  const std::string file = test::ReadWholeFile(DrawStore(folder.path(), LotteryKind::HongKong).File());

  // Without --from and with nothing new, the second run prints only the summary and makes a single
  // request.
  const auto second = UpdateHongKong();
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, R"({"lottery": "hk", "added": 0, "changed": 0, "refused": 0, "newest": ")" +
                            hongKong.front().period + R"(", "requests": 1, "source": ")" + hongKongSource.Address() +
                            "\"}\n");
  EXPECT_EQ(test::ReadWholeFile(DrawStore(folder.path(), LotteryKind::HongKong).File()), file);
}

// The draw at index 1 gets 50 as its fourth number, outside 1–49. It is named on stderr with its
// period, and the run still exits 0 and counts one refused draw.
TEST_F(UpdateCliTest, RefusedDrawsAreNamedOnStderrAndTheRunSucceeds) {
  hongKongSource.EditDraw(hongKong[1].period, [](nlohmann::json& d) { d["drawResult"]["drawnNo"][3] = 50; });
  const auto result = UpdateHongKong({"--from", DaysAgo(60)});
  ASSERT_EQ(result.status, 0) << result.err;
  // The message is matched exactly, including the full-width colon and the en dash.
  EXPECT_NE(result.err.find(hongKong[1].period + "：号码 50 不在 1–49 之内"), std::string::npos) << result.err;
  EXPECT_NE(OutputLines(result.out).back().find(R"("refused": 1)"), std::string::npos) << result.out;
}

// The first run fills the file. The fake then gains a draw for today and switches to HTTP errors
// at a request count two past the requests already served, so the next run fails partway.
TEST_F(UpdateCliTest, AFailedSourceExitsWithOneAndLeavesTheFile) {
  ASSERT_EQ(UpdateHongKong({"--from", DaysAgo(60)}).status, 0);
  const auto file = DrawStore(folder.path(), LotteryKind::HongKong).File();
  const std::string before = test::ReadWholeFile(file);
  hongKongSource.SetDraws(test::MadeUpHongKongHistory(*ParseDrawDate(DaysAgo(120)), *ParseDrawDate(DaysAgo(0))));
  hongKongSource.AnswerFrom(hongKongSource.Requests() + 2, test::FakeAnswer::HttpError);
  const auto result = UpdateHongKong({"--from", DaysAgo(150)});
  // On failure the exit status is 1, stdout stays empty, stderr names the HTTP status, and the
  // stored file keeps its earlier bytes.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("HTTP 400"), std::string::npos) << result.err;
  EXPECT_EQ(test::ReadWholeFile(file), before);
}

// For Macau the --source is the fake's history base for that kind. The summary echoes that base as
// its source, and the kind's store file is created.
TEST_F(UpdateCliTest, MacauKindsTakeTheirHistoryBaseAsSource) {
  const auto result = RunCli({"update", "--lottery", "macau", "--data-dir", folder.path().string(), "--source",
                              macauSource.Base(LotteryKind::Macau), "--pause-ms", "0"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto lines = OutputLines(result.out);
  ASSERT_EQ(lines.size(), macau.size() + 1);
  const auto summary = nlohmann::json::parse(lines.back());
  EXPECT_EQ(summary["lottery"], "macau");
  EXPECT_EQ(summary["added"], macau.size());
  EXPECT_EQ(summary["newest"], macau.front().period);
  EXPECT_EQ(summary["source"], macauSource.Base(LotteryKind::Macau));
  EXPECT_TRUE(std::filesystem::exists(DrawStore(folder.path(), LotteryKind::Macau).File()));
}

// Six bad inputs: the kind "all", an unknown kind, an impossible date, a negative pause, a
// non-HTTP scheme and a missing --data-dir. Each must exit 2 with a message.
TEST_F(UpdateCliTest, BadInputExitsWithTwoAndAsksNothing) {
  const std::string dir = folder.path().string();
  const std::string source = hongKongSource.Address();
  const std::vector<std::vector<std::string>> cases = {
      {"update", "--lottery", "all", "--data-dir", dir, "--source", source},
      {"update", "--lottery", "tokyo", "--data-dir", dir, "--source", source},
      {"update", "--lottery", "hk", "--data-dir", dir, "--source", source, "--from", "2025-02-30"},
      {"update", "--lottery", "hk", "--data-dir", dir, "--source", source, "--pause-ms", "-1"},
      {"update", "--lottery", "hk", "--data-dir", dir, "--source", "ftp://127.0.0.1/x"},
      {"update", "--lottery", "hk", "--source", source},
  };
  for (const auto& arguments : cases) {
    const auto result = RunCli(arguments);
    // The message names the kind argument and the last argument, which tells the failing case
    // apart.
    EXPECT_EQ(result.status, 2) << arguments[2] << " " << arguments.back() << ": " << result.err;
    EXPECT_FALSE(result.err.empty());
  }
  // Checked after the loop, so no bad input reached the source at all.
  EXPECT_EQ(hongKongSource.Requests(), 0);
}

}  // namespace
}  // namespace stellix
