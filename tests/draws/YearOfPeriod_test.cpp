#include "draws/YearOfPeriod.h"

#include <gtest/gtest.h>

namespace stellix {
namespace {

TEST(YearOfPeriodTest, YearOfEveryPeriodForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"2024001", "2024"},                                           // year first
      {"24001", "2024"},                                             // the year's last two digits first
      {"2024", "2024"},    {"20", "20"},         {"7", "207"},       // too short: "20" + what is there
      {"", "20"},          {"1993001", "1993"},                      // a full period of the 1900s keeps its century
      {"1999150", "1999"}, {"19931234", "1993"}, {"19001", "2019"},  // a short period of 2019
      {"190001", "2019"},  {"年2024", "20年2"},                      // characters, not bytes
  };
  for (const auto& [period, year] : cases) EXPECT_EQ(YearOfPeriod(period), year) << period;
}

}  // namespace
}  // namespace stellix
