#include "search/SearchSettings.h"

#include <utility>

#include "text/NumberMargin.h"
#include "text/NumberText.h"
#include "search/FormulaVerification.h"

namespace stellix {

bool CandidateSettings::Qualifies(std::optional<float> accuracy, int hitRun, int missRun) const {
  if (!AccuracyExceedsThreshold(accuracy, minimum)) return false;
  if (leastHitRun && FallsShortByMargin(hitRun, *leastHitRun)) return false;
  if (leastMissRun && FallsShortByMargin(missRun, *leastMissRun)) return false;
  return true;
}

int CandidateSettings::MostMissesToQualify(int verifiedPeriods) const {
  // The accuracy grows with the hits, so the least qualifying number of
  // hits decides.
  for (int misses = verifiedPeriods; misses >= 0; --misses) {
    const std::optional<float> accuracy = AccuracyOf(verifiedPeriods - misses, misses);
    if (AccuracyExceedsThreshold(accuracy, minimum)) return misses;
  }
  return -1;
}

SearchSettingsValues SearchSettings::Values() const {
  std::lock_guard lock(mutex_);
  return values_;
}

void SearchSettings::SelectKind(PredictKind kind) {
  std::lock_guard lock(mutex_);
  values_.kind = kind;
  ChangedLocked();
}

void SearchSettings::SetCountBox(PredictKind kind, std::string text) {
  std::lock_guard lock(mutex_);
  values_.countBoxes[static_cast<std::size_t>(kind)] = std::move(text);
  ChangedLocked();
}

void SearchSettings::SetPeriodBox(std::string text) {
  std::lock_guard lock(mutex_);
  values_.periodBox = std::move(text);
  ChangedLocked();
}

void SearchSettings::SetMinimumBox(std::string text) {
  std::lock_guard lock(mutex_);
  values_.minimumBox = std::move(text);
  ChangedLocked();
}

void SearchSettings::SetHitRunChecked(bool checked) {
  std::lock_guard lock(mutex_);
  values_.hitRunChecked = checked;
  if (checked) values_.missRunChecked = false;
  ChangedLocked();
}

void SearchSettings::SetMissRunChecked(bool checked) {
  std::lock_guard lock(mutex_);
  values_.missRunChecked = checked;
  if (checked) values_.hitRunChecked = false;
  ChangedLocked();
}

void SearchSettings::SetHitRunBox(std::string text) {
  std::lock_guard lock(mutex_);
  values_.hitRunBox = std::move(text);
  ChangedLocked();
}

void SearchSettings::SetMissRunBox(std::string text) {
  std::lock_guard lock(mutex_);
  values_.missRunBox = std::move(text);
  ChangedLocked();
}

CandidateSettings SearchSettings::ReadForCandidate(std::size_t draws) {
  std::lock_guard lock(mutex_);
  CandidateSettings settings;
  settings.kind = values_.kind;
  settings.predictKind = values_.kind;
  settings.count = ReadWholeNumber(values_.CountBox(values_.kind));
  settings.period = ReadPeriodCount(values_.periodBox, draws);
  if (settings.period.rewritten) {
    values_.periodBox = settings.period.boxText;
    ChangedLocked();
  }
  settings.version = version_.load(std::memory_order_relaxed);
  settings.minimum = ReadNumber(values_.minimumBox);
  if (values_.hitRunChecked) settings.leastHitRun = ReadNumber(values_.hitRunBox);
  if (values_.missRunChecked) settings.leastMissRun = ReadNumber(values_.missRunBox);
  return settings;
}

PeriodCount SearchSettings::ClampPeriodBox(std::size_t draws) {
  std::lock_guard lock(mutex_);
  PeriodCount period = ReadPeriodCount(values_.periodBox, draws);
  if (period.rewritten) {
    values_.periodBox = period.boxText;
    ChangedLocked();
  }
  return period;
}

}  // namespace stellix
