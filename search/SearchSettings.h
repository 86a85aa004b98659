#pragma once
// The settings of the formula search: the selected kind, the reference
// count of each kind, the period count P, the minimum accuracy and the two
// run limits with whether each applies. The window writes every change as
// the user types; a search worker reads everything it needs for one
// candidate in one locked read, so a change takes effect within the current
// or the next candidate. Texts are kept as typed and read as numbers when
// used, the way a typed number is read everywhere.
//
// Thread-safe.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "search/PeriodCount.h"
#include "domain/PredictKind.h"

namespace stellix {

// The default count of every kind, indexed by PredictKind.
inline std::array<std::string, 5> DefaultReferenceCountTexts() {
  std::array<std::string, 5> texts;
  for (PredictKind kind : kPredictKinds) texts[static_cast<std::size_t>(kind)] = DefaultReferenceCountText(kind);
  return texts;
}

struct SearchSettingsValues {
  PredictKind kind = PredictKind::Numbers;
  // The reference count of each kind, indexed by PredictKind; each starts
  // at the kind's default count.
  std::array<std::string, 5> referenceCountTexts = DefaultReferenceCountTexts();
  std::string periodCountText = "20";
  std::string minimumAccuracyText = "70";
  // Whether each run limit applies (限连对 and 限连错 checked).
  bool hitRunChecked = false;
  std::string leastHitRunText = "0";
  bool missRunChecked = false;
  std::string leastMissRunText = "0";

  const std::string& ReferenceCountText(PredictKind k) const {
    return referenceCountTexts[static_cast<std::size_t>(k)];
  }
};

// What one candidate is verified and judged with.
struct CandidateSettings {
  PredictKind kind = PredictKind::Numbers;
  PredictKind predictKind = PredictKind::Numbers;
  int count = 0;                       // the kind's reference count, truncated toward zero
  PeriodCount period;                  // P, and whether its text was rewritten
  double minimum = 0;                  // the minimum accuracy in percent
  std::optional<double> leastHitRun;   // when 限连对 is checked
  std::optional<double> leastMissRun;  // when 限连错 is checked

  // Exceeds the minimum by more than kNumberMargin (an accuracy equal to it
  // does not qualify, nor does an undefined one) and ends on the runs the
  // checked limits ask for.
  bool Qualifies(std::optional<float> accuracy, int hitRun, int missRun) const;

  // The most misses out of `verifiedPeriods` that still leave an accuracy
  // above the minimum; -1 when no tally of that many periods qualifies.
  int MostMissesToQualify(int verifiedPeriods) const;

  // The settings version this reading belongs to (SearchSettings::Version).
  std::uint64_t version = 0;
};

class SearchSettings {
 public:
  SearchSettings() = default;
  // Settings holding these values. The run limits exclude each other: of two
  // checked, the miss run's stays, as checking one after the other leaves it.
  explicit SearchSettings(SearchSettingsValues values);

  SearchSettingsValues Values() const;

  // Focusing a kind's reference count in the window selects that kind too,
  // through SelectKind.
  void SelectKind(PredictKind kind);
  void SetReferenceCount(PredictKind kind, std::string text);
  void SetPeriodCount(std::string text);
  void SetMinimumAccuracy(std::string text);
  // The run limits exclude each other: checking one clears the other.
  void SetHitRunChecked(bool checked);
  void SetMissRunChecked(bool checked);
  void SetLeastHitRun(std::string text);
  void SetLeastMissRun(std::string text);

  // Everything one candidate needs, read at once for `draws` draws. A
  // period count above the number of draws is rewritten to it here (the
  // returned period says so).
  CandidateSettings ReadForCandidate(std::size_t draws);
  // The same reading without rewriting the period count: for a figure shown
  // beside the search (its luck), which must not change the settings.
  CandidateSettings PeekReading(std::size_t draws) const;

  // What selecting a plan does to this period count before it verifies the
  // plan: a count asking for more periods than the `draws` loaded is
  // rewritten to that number, by the same rule as the search's own reading.
  PeriodCount ClampPeriodCount(std::size_t draws);

  // Changes with every write. A reading taken at version V for D draws is
  // what ReadForCandidate(D) gives as long as the version is still V, so a
  // worker can keep it without taking the lock again.
  std::uint64_t Version() const { return version_.load(std::memory_order_acquire); }

 private:
  void ChangedLocked() { version_.fetch_add(1, std::memory_order_release); }

  mutable std::mutex mutex_;
  SearchSettingsValues values_;
  std::atomic<std::uint64_t> version_{0};
};

}  // namespace stellix
