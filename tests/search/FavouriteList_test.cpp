// The favourites page's list of one kind: filled by the read of its own
// kind only, kept in step with the table's adds and deletes.
#include "search/FavouriteList.h"

#include <gtest/gtest.h>

namespace stellix {
namespace {

std::vector<std::string> Formulas(const std::vector<FavouriteFormula>& favourites) {
  std::vector<std::string> formulas;
  for (const FavouriteFormula& favourite : favourites) formulas.push_back(favourite.formula);
  return formulas;
}

TEST(FavouriteList, FollowsItsOwnKindOnly) {
  FavouriteList list;
  list.BeginKind("香港六合彩");
  EXPECT_FALSE(list.Ready());
  list.Added("香港六合彩", {"生肖", "A+B", "6"});  // not read yet: the read brings it
  EXPECT_TRUE(list.Listed().empty());
  EXPECT_FALSE(list.LoadKind("澳门六合彩", {{"生肖", "C+D", "6"}}));
  ASSERT_TRUE(list.LoadKind("香港六合彩", {{"生肖", "A+B", "6"}, {"搜索特码", "G-1", "20"}}));
  EXPECT_FALSE(list.LoadKind("香港六合彩", {}));  // a second read of the same switch changes nothing

  list.Added("澳门六合彩", {"生肖", "X", "6"});           // stored for another kind
  list.Added("香港六合彩", {"生肖", "|A|B|C|D|E", "6"});  // the table's read skips plan texts
  list.Added("香港六合彩", {"生肖", "A+B", "5"});
  EXPECT_EQ(Formulas(list.Listed()), (std::vector<std::string>{"A+B", "G-1", "A+B"}));
  EXPECT_EQ(Formulas(list.Listed("生肖")), (std::vector<std::string>{"A+B", "A+B"}));
  EXPECT_TRUE(list.Listed("搜索波色").empty());

  list.Deleted("A+B");  // the first in record order, as the table deletes it
  ASSERT_EQ(list.Listed("生肖").size(), 1u);
  EXPECT_EQ(list.Listed("生肖")[0].count, "5");
  list.Deleted("missing");
  EXPECT_EQ(list.Listed().size(), 2u);

  list.BeginKind("澳门六合彩");
  EXPECT_TRUE(list.Listed().empty());
  EXPECT_EQ(list.Kind(), "澳门六合彩");
}

}  // namespace
}  // namespace stellix
