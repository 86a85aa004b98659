#include "plans/PlanList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace stellix {
namespace {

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
  EXPECT_TRUE(list.Store([&](const std::string&, const std::vector<std::string>& texts) {
    stored = texts;
    return true;
  }));
  EXPECT_EQ(stored, list.Texts());
  EXPECT_FALSE(list.Store([](const std::string&, const std::vector<std::string>&) { return false; }));
  EXPECT_FALSE(list.Store({}));
}

// A kind switch empties the list at once; until the new kind's stored list
// has arrived nothing is stored, a read of another kind is ignored, and every
// store names the kind the list holds.
TEST(PlanList, AStoreAlwaysReachesTheRowOfTheListsOwnKind) {
  std::vector<std::pair<std::string, std::vector<std::string>>> stores;
  const StorePlanListFn store = [&](const std::string& kind, const std::vector<std::string>& texts) {
    stores.emplace_back(kind, texts);
    return true;
  };
  PlanList list;
  list.BeginKind("香港六合彩");
  ASSERT_TRUE(list.LoadKind("香港六合彩", {"|A+B|B+C|C+D|D+E|E+F"}));
  EXPECT_TRUE(list.Ready());

  list.BeginKind("澳门六合彩");
  EXPECT_FALSE(list.Ready());
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Kind(), "澳门六合彩");
  list.Append({"方案1", "|G+1|G+2|G+3|G+4|G+5"});
  EXPECT_FALSE(list.Store(store));                                      // the Macau list has not been read yet
  EXPECT_FALSE(list.LoadKind("香港六合彩", {"|A+B|B+C|C+D|D+E|E+F"}));  // a late read of the old kind
  EXPECT_FALSE(list.Ready());
  ASSERT_TRUE(list.LoadKind("澳门六合彩", {"|1|2|3|4|5"}));
  EXPECT_FALSE(list.LoadKind("澳门六合彩", {"|9|9|9|9|9"}));  // only the first read fills it
  list.Append({"方案2", "|G+1|G+2|G+3|G+4|G+5"});
  EXPECT_TRUE(list.Store(store));
  using Store = std::pair<std::string, std::vector<std::string>>;
  EXPECT_EQ(stores, (std::vector<Store>{{"澳门六合彩", {"|1|2|3|4|5", "|G+1|G+2|G+3|G+4|G+5"}}}));
}

TEST(PlanList, AChangeThatCannotBeStoredIsUndone) {
  PlanList list;
  list.Load({"|A|B|C|D|E", "|F|G|A|B|C"});
  const std::vector<PlanItem> before = list.Items();
  std::vector<std::vector<std::string>> written;
  const auto store = [&](bool works) {
    return [&written, works](const std::string&, const std::vector<std::string>& texts) {
      written.push_back(texts);
      return works;
    };
  };
  list.Append({"方案3", "|A|A|A|A|A"});
  EXPECT_FALSE(list.StoreOrRevert(store(false), before));
  EXPECT_EQ(list.Items(), before);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].size(), 3u);  // the changed list was offered to the store

  list.Remove(0);
  EXPECT_TRUE(list.StoreOrRevert(store(true), before));
  EXPECT_EQ(list.Texts(), std::vector<std::string>{"|F|G|A|B|C"});
  EXPECT_FALSE(list.StoreOrRevert(nullptr, before));
  EXPECT_EQ(list.Items(), before);
}

}  // namespace
}  // namespace stellix
