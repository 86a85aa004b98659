#include "app/ServerLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace stellix {
namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Opens the log as a start does and writes one run's line into it.
void StartRun(const std::filesystem::path& log, const std::string& line, std::uintmax_t cap) {
  std::string error;
  const int fd = OpenServerLog(log, error, cap);
  ASSERT_GE(fd, 0) << error;
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);  // only the server gets it, on purpose
  ASSERT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  close(fd);
}

TEST(ServerLog, EveryStartAppendsAndAFullLogIsMovedAsideOnce) {
  test::TempFolder temp;
  const auto log = temp.path() / "stellix-feedd.log";
  const auto previous = temp.path() / "stellix-feedd.log.1";
  StartRun(log, "run 1\n", 16);
  StartRun(log, "run 2\n", 16);
  EXPECT_EQ(Read(log), "run 1\nrun 2\n");
  EXPECT_FALSE(std::filesystem::exists(previous));
  StartRun(log, "run 3\n", 16);  // 12 bytes: still under the cap
  EXPECT_EQ(Read(log), "run 1\nrun 2\nrun 3\n");
  StartRun(log, "run 4\n", 16);  // 18 bytes: moved aside before this run
  EXPECT_EQ(Read(previous), "run 1\nrun 2\nrun 3\n");
  EXPECT_EQ(Read(log), "run 4\n");
  StartRun(log, "run 5 is long\n", 16);
  StartRun(log, "run 6\n", 16);  // the older .1 is replaced: one rotation only
  EXPECT_EQ(Read(previous), "run 4\nrun 5 is long\n");
  EXPECT_EQ(Read(log), "run 6\n");
}

TEST(ServerLog, AFolderThatCannotHoldItNamesTheLog) {
  test::TempFolder temp;
  std::string error;
  EXPECT_LT(OpenServerLog(temp.path() / "missing" / "stellix-feedd.log", error), 0);
  EXPECT_NE(error.find("missing/stellix-feedd.log"), std::string::npos) << error;
}

}  // namespace
}  // namespace stellix
