// Every executable names the project's version with --version and ends
// with status 0.
#include <gtest/gtest.h>

#include "domain/ProgramVersion.h"
#include "support/FeeddProcess.h"

namespace stellix {
namespace {

TEST(Version, EachExecutablePrintsTheProjectsVersion) {
  const std::pair<std::string, std::string> executables[] = {{STELLIX_CLI_PATH, "stellix-cli"},
                                                             {STELLIX_FEEDD_PATH, "stellix-feedd"}};
  for (const auto& [path, name] : executables) {
    const auto [status, output] = test::RunCommand(path + " --version");
    EXPECT_EQ(status, 0) << name;
    EXPECT_EQ(output, name + " " + std::string(kProgramVersion) + "\n");
  }
}

}  // namespace
}  // namespace stellix
