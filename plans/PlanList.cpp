/*
 * Holds one kind's plan items behind a single mutex and writes them out through a StorePlanListFn.
 * Every public method takes the lock for its whole body. TextsLocked lets Texts and Store copy the
 * texts under a lock they already hold. BeginKind empties the list and clears ready_, LoadKind
 * fills it only for the kind still awaited, and Store writes nothing until then.
 */
#include "plans/PlanList.h"

#include "plans/PlanText.h"
#include "storage/Database.h"

namespace stellix {

// The lambda keeps a reference to the database, so the database must outlive the returned
// function.
StorePlanListFn StorePlanListIn(Database& database) {
  return [&database](const std::string& kind, const std::vector<std::string>& planTexts) {
    return database.StorePlanList(kind, planTexts);
  };
}

std::vector<PlanItem> PlanList::Items() const {
  std::lock_guard lock(mutex_);
  return items_;
}

std::vector<std::string> PlanList::Texts() const {
  std::lock_guard lock(mutex_);
  return TextsLocked();
}

// The caller must already hold mutex_. Calling Texts from Store instead would lock the
// non-recursive mutex twice.
std::vector<std::string> PlanList::TextsLocked() const {
  std::vector<std::string> texts;
  texts.reserve(items_.size());
  for (const PlanItem& item : items_) texts.push_back(item.text);
  return texts;
}

std::size_t PlanList::Count() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void PlanList::Load(const std::vector<std::string>& texts) {
  std::lock_guard lock(mutex_);
  items_.clear();
  // Names follow the growing size, so texts {"a", "b"} become 方案1 and 方案2.
  for (const std::string& text : texts) items_.push_back({PlanName(items_.size() + 1), text});
  ready_ = true;
}

void PlanList::BeginKind(std::string kind) {
  std::lock_guard lock(mutex_);
  items_.clear();
  kind_ = std::move(kind);
  ready_ = false;
}

bool PlanList::LoadKind(const std::string& kind, const std::vector<std::string>& texts) {
  {
    std::lock_guard lock(mutex_);
    // A read for a kind that is no longer current, or one arriving after the list is already
    // ready, is dropped.
    if (kind != kind_ || ready_) return false;
  }
  // Only the window thread switches kinds, so the kind cannot change between
  // the check and the load.
  Load(texts);
  return true;
}

std::string PlanList::Kind() const {
  std::lock_guard lock(mutex_);
  return kind_;
}

bool PlanList::Ready() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

std::size_t PlanList::Append(PlanItem item) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(item));
  return items_.size() - 1;
}

bool PlanList::Replace(std::size_t index, std::string text) {
  std::lock_guard lock(mutex_);
  if (index >= items_.size()) return false;
  items_[index].text = std::move(text);
  return true;
}

bool PlanList::Remove(std::size_t index) {
  std::lock_guard lock(mutex_);
  if (index >= items_.size()) return false;
  // Later items move down one place but keep their old names until Renumber.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void PlanList::Renumber() {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i].name = PlanName(i + 1);
}

bool PlanList::Store(const StorePlanListFn& store) const {
  std::lock_guard lock(mutex_);
  // The store is called only when the list is ready and store is non-empty. The lock stays held
  // during the write, so concurrent stores are written one after another.
  return ready_ && store && store(kind_, TextsLocked());
}

}  // namespace stellix
