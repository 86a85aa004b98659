#pragma once
// The plan list of the current lottery kind (the list view 方案列表): items
// of a name and a plan text. The window, the plan manager and a running plan
// search all change it, so it is thread-safe; a window shows Items().
//
// Storing goes through a StorePlanListFn, which writes the plan texts into
// the kind's plan list row (Database::StorePlanList for the program, a fake
// in tests). Store() holds the list's lock while it writes, so two stores
// (a plan search ending while the user changes a plan) are written in the
// order of the list's changes and the last one written is the list as it
// now stands.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace stellix {

class Database;

struct PlanItem {
  std::string name;  // 方案1, 方案2, ...; "方案" while a search that added it runs
  std::string text;  // the plan text
  friend bool operator==(const PlanItem&, const PlanItem&) = default;
};

// Writes the plan texts, in list order, into the current kind's plan list
// row; false when that failed.
using StorePlanListFn = std::function<bool(const std::vector<std::string>& planTexts)>;

// A store into the database's plan list row of the kind currentKind() names
// when the store runs.
StorePlanListFn StorePlanListIn(Database& database, std::function<std::string()> currentKind);

class PlanList {
 public:
  std::vector<PlanItem> Items() const;
  std::vector<std::string> Texts() const;
  std::size_t Count() const;

  // Replaces the items by the texts as loaded from the plan list row, named
  // 方案1, 方案2, ... in order.
  void Load(const std::vector<std::string>& texts);
  // Appends an item; returns its index.
  std::size_t Append(PlanItem item);
  // False when there is no such item.
  bool Replace(std::size_t index, std::string text);
  bool Remove(std::size_t index);
  // Names every item "方案" + its 1-based position.
  void Renumber();
  // Writes all texts through `store`; false when it failed.
  bool Store(const StorePlanListFn& store) const;
  // The same, after a change made to a list that was `before`: when the
  // store fails the items become `before` again, so the list never shows a
  // change that is not stored.
  bool StoreOrRevert(const StorePlanListFn& store, std::vector<PlanItem> before);

 private:
  std::vector<std::string> TextsLocked() const;

  mutable std::mutex mutex_;
  std::vector<PlanItem> items_;
};

}  // namespace stellix
