#pragma once
// The plan list of one lottery kind (the list view 方案列表): items of a
// name and a plan text. The window, the plan manager and a running plan
// search all change it, so it is thread-safe; a window shows Items().
//
// The list knows the kind it holds. A kind switch empties it at once
// (BeginKind) and the kind's stored list fills it when its read arrives
// (LoadKind); until then the list is not Ready and refuses to be stored.
// A store always writes into the row of the list's own kind, so a list can
// never be written into another kind's row, whatever the timing of a
// switch.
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

// Writes the plan texts, in list order, into the plan list row of `kind`;
// false when that failed.
using StorePlanListFn = std::function<bool(const std::string& kind, const std::vector<std::string>& planTexts)>;

// A store into the database's plan list row of the kind it is given.
StorePlanListFn StorePlanListIn(Database& database);

class PlanList {
 public:
  std::vector<PlanItem> Items() const;
  std::vector<std::string> Texts() const;
  std::size_t Count() const;

  // Replaces the items by the texts as loaded from the plan list row, named
  // 方案1, 方案2, ... in order; the list is ready and keeps its kind.
  void Load(const std::vector<std::string>& texts);
  // A switch to `kind`: no items, not ready until LoadKind of that kind.
  void BeginKind(std::string kind);
  // The stored list of `kind` has been read: Load, when the list still
  // waits for that kind; false (nothing changes) for a read of another kind.
  bool LoadKind(const std::string& kind, const std::vector<std::string>& texts);
  std::string Kind() const;
  // False between a kind switch and the arrival of the kind's stored list.
  bool Ready() const;
  // Appends an item; returns its index.
  std::size_t Append(PlanItem item);
  // False when there is no such item.
  bool Replace(std::size_t index, std::string text);
  bool Remove(std::size_t index);
  // Names every item "方案" + its 1-based position.
  void Renumber();
  // Writes all texts into the list's own kind through `store`; false when
  // it failed or the list is not ready.
  bool Store(const StorePlanListFn& store) const;

 private:
  std::vector<std::string> TextsLocked() const;

  mutable std::mutex mutex_;
  std::vector<PlanItem> items_;
  std::string kind_;
  bool ready_ = true;
};

}  // namespace stellix
