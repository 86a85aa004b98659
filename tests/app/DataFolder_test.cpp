/*
 * Tests three things: how the data folder is chosen from an XDG data value and a home folder, how
 * that folder is created and checked for writing, and how the desktop command line is read into
 * DesktopArguments. Each table test runs its cases in a loop and labels a failure with its case.
 */
#include "app/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/DesktopArguments.h"
#include "support/TempFolder.h"

namespace stellix {
namespace {

TEST(DataFolder, DefaultFollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;  // null: no folder
  };
  // An absolute XDG value gets stellix appended. A missing, empty or relative one falls back to
  // home/.local/share/stellix, and without an absolute home there is no folder at all.
  const Case cases[] = {
      {"/data", "/home/u", "/data/stellix"},
      {nullptr, "/home/u", "/home/u/.local/share/stellix"},
      {"", "/home/u", "/home/u/.local/share/stellix"},
      {"relative/data", "/home/u", "/home/u/.local/share/stellix"},  // relative values are ignored
      {nullptr, nullptr, nullptr},
      {"relative", "also-relative", nullptr},
  };
  for (const Case& c : cases) {
    const auto folder = DefaultDataFolder(c.xdg, c.home);
    if (c.expected == nullptr) {
      // gtest evaluates the streamed message only when the check fails, that is when a folder came
      // back, so the dereference prints the unexpected folder.
      EXPECT_FALSE(folder) << *folder;
    } else {
      ASSERT_TRUE(folder) << c.expected;
      EXPECT_EQ(folder->string(), c.expected);
    }
  }
}

TEST(DataFolder, PrepareCreatesTheFolderAndItsParents) {
  test::TempFolder temp;
  const auto folder = temp.path() / "share" / "stellix";
  EXPECT_EQ(PrepareDataFolder(folder), "");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The folder must be empty afterwards: whatever PrepareDataFolder writes to test the folder is
  // removed again.
  EXPECT_TRUE(std::filesystem::is_empty(folder));  // the write probe is gone
  EXPECT_EQ(PrepareDataFolder(folder), "");        // an existing folder is fine
}

TEST(DataFolder, PrepareNamesAFolderThatCannotBeMade) {
  test::TempFolder temp;
  const auto file = temp.path() / "a-file";
  std::ofstream(file) << "x";
  // (Permission bits would not stop root; a file in the way stops anyone.)
  for (const auto& folder : {file, file / "stellix"}) {
    const std::string error = PrepareDataFolder(folder);
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
  }
}

TEST(DesktopArguments, ReadsTheProgramsOptionsAndLeavesTheRestToQt) {
  struct Case {
    std::vector<const char*> argv;
    std::string server, dataDir, error;
    bool useDefault = false, help = false, version = false;
  };
  // Fields a case leaves out stay false. Options the program does not read, such as -platform
  // offscreen, set no field and raise no error. A bare --data-dir with nothing after it lacks a
  // value, while --data-dir= gives an empty folder.
  const Case cases[] = {
      {{"stellix"}, "", "", ""},
      {{"stellix", "--server", "http://h:1", "-platform", "offscreen"}, "http://h:1", "", ""},
      {{"stellix", "--server=http://h:2", "--data-dir", "/d"}, "http://h:2", "/d", ""},
      {{"stellix", "--data-dir=/e"}, "", "/e", ""},
      {{"stellix", "--data-dir-default"}, "", "", "", true},
      {{"stellix", "--version"}, "", "", "", false, false, true},
      {{"stellix", "-h"}, "", "", "", false, true},
      {{"stellix", "--data-dir"}, "", "", "--data-dir needs a value"},
      {{"stellix", "--data-dir="}, "", "", "--data-dir needs a folder"},
      {{"stellix", "--server"}, "", "", "--server needs a value"},
      {{"stellix", "--data-dir", "/d", "--data-dir-default"},
       "",
       "/d",
       "--data-dir and --data-dir-default exclude each other",
       true},
  };
  for (const Case& c : cases) {
    const DesktopArguments read = ReadDesktopArguments(static_cast<int>(c.argv.size()), c.argv.data());
    // The first argument after the program name labels a failing case.
    const std::string name = c.argv.size() > 1 ? c.argv[1] : "(none)";
    EXPECT_EQ(read.server, c.server) << name;
    EXPECT_EQ(read.dataDir, c.dataDir) << name;
    EXPECT_EQ(read.error, c.error) << name;
    EXPECT_EQ(read.useDefaultDataDir, c.useDefault) << name;
    EXPECT_EQ(read.help, c.help) << name;
    EXPECT_EQ(read.version, c.version) << name;
  }
}

TEST(DesktopArguments, SourcesAndFollowingForTheProgramsOwnServer) {
  const char* argv[] = {"stellix",
                        "--data-dir-default",
                        "--hk-source",
                        "http://127.0.0.1:9/g",
                        "--macau-source=http://m/macaujc",
                        "--new-macau-source",
                        "http://m/macaujc2",
                        "--no-follow"};
  // The options accept both the spaced form and the = form. --no-follow clears follow, which is
  // true without it.
  const DesktopArguments read = ReadDesktopArguments(8, argv);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.hongKongSource, "http://127.0.0.1:9/g");
  EXPECT_EQ(read.macauSource, "http://m/macaujc");
  EXPECT_EQ(read.newMacauSource, "http://m/macaujc2");
  EXPECT_FALSE(read.follow);
  const char* plain[] = {"stellix", "--data-dir-default"};
  EXPECT_TRUE(ReadDesktopArguments(2, plain).follow);
  const char* missing[] = {"stellix", "--hk-source"};
  EXPECT_EQ(ReadDesktopArguments(2, missing).error, "--hk-source needs a value");
}

}  // namespace
}  // namespace stellix
