/*
 * Checks how ResolveDataServer picks the server address. An explicit argument wins, then the
 * environment variable named by kDataServerVariable, then the loopback default, with trailing
 * slashes removed. The fixture saves the variable in SetUp and restores or unsets it in TearDown,
 * so these setenv calls do not leak into later tests.
 */
#include "net/DataServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace stellix {
namespace {

// Restores STELLIX_SERVER as it was before the test.
class DataServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv(kDataServerVariable)) saved_ = value;
  }
  void TearDown() override {
    if (saved_) {
      setenv(kDataServerVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kDataServerVariable);
    }
  }
  std::optional<std::string> saved_;
};

TEST_F(DataServerTest, OptionThenEnvironmentThenDefault) {
  unsetenv(kDataServerVariable);
  EXPECT_EQ(ResolveDataServer(), "http://127.0.0.1:8086");
  setenv(kDataServerVariable, "http://feeds.local:9000/", 1);
  EXPECT_EQ(ResolveDataServer(), "http://feeds.local:9000");
  EXPECT_EQ(ResolveDataServer("http://127.0.0.1:1234//"), "http://127.0.0.1:1234");
  // An empty variable and an empty argument both count as absent and give the default.
  setenv(kDataServerVariable, "", 1);
  EXPECT_EQ(ResolveDataServer(""), "http://127.0.0.1:8086");
}

}  // namespace
}  // namespace stellix
