#include "plans/PlanText.h"

#include <gtest/gtest.h>

#include "plans/PlanList.h"

namespace stellix {
namespace {

TEST(PlanText, BuildsAndParsesTheFiveFields) {
  const PlanFormulas formulas = {"A+B", "C*2", "", "G-1", "7"};
  EXPECT_EQ(BuildPlanText(formulas), "|A+B|C*2||G-1|7");
  EXPECT_EQ(ParsePlanText("|A+B|C*2||G-1|7"), formulas);
  // A formula holding "|" splits into more fields; the first five are used.
  EXPECT_EQ(ParsePlanText("|1|2|3|4|5|6"), (PlanFormulas{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(PlanName(1), "方案1");
  EXPECT_EQ(PlanName(10), "方案10");
}

TEST(PlanList, LoadNamesInOrderAndRenumberClosesGaps) {
  PlanList list;
  list.Load({"|1|2|3|4|5", "", "|6|7|8|9|0"});
  EXPECT_EQ(list.Items(), (std::vector<PlanItem>{{"方案1", "|1|2|3|4|5"}, {"方案2", ""}, {"方案3", "|6|7|8|9|0"}}));
  EXPECT_TRUE(list.Remove(1));
  EXPECT_FALSE(list.Remove(2));
  EXPECT_EQ(list.Items()[1].name, "方案3");  // a deleted item leaves a gap
  EXPECT_TRUE(list.Replace(1, "|a|b|c|d|e"));
  EXPECT_FALSE(list.Replace(5, "x"));
  list.Renumber();
  EXPECT_EQ(list.Items(), (std::vector<PlanItem>{{"方案1", "|1|2|3|4|5"}, {"方案2", "|a|b|c|d|e"}}));
  std::vector<std::string> stored;
  EXPECT_TRUE(list.Store([&](const std::vector<std::string>& texts) {
    stored = texts;
    return true;
  }));
  EXPECT_EQ(stored, list.Texts());
  EXPECT_FALSE(list.Store([](const std::vector<std::string>&) { return false; }));
  EXPECT_FALSE(list.Store({}));
}

}  // namespace
}  // namespace stellix
