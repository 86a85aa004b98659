/*
 * Keeps the formula search's settings as typed text behind one mutex and turns them into the
 * numbers a single candidate is judged with. Each setter stores its text under the lock and bumps
 * the version through ChangedLocked, even when the text is unchanged. ReadingOf does the parsing
 * for ReadForCandidate and PeekReading. A period count larger than the draws is written back only
 * by ReadForCandidate and ClampPeriodCount. CandidateSettings then answers whether an accuracy and
 * run pair qualifies.
 */
#include "search/SearchSettings.h"

#include <utility>

#include "text/NumberMargin.h"
#include "text/NumberText.h"
#include "search/FormulaVerification.h"

namespace stellix {

bool CandidateSettings::Qualifies(std::optional<float> accuracy, int hitRun, int missRun) const {
  // An accuracy that is undefined or does not clear the minimum fails before any run is looked at.
  if (!AccuracyExceedsThreshold(accuracy, minimum)) return false;
  // An unset limit means its check box was off when the reading was taken, so that run is not
  // judged.
  if (leastHitRun && FallsShortByMargin(hitRun, *leastHitRun)) return false;
  if (leastMissRun && FallsShortByMargin(missRun, *leastMissRun)) return false;
  return true;
}

// Trying the misses from the most downward makes the first qualifying tally the answer. With 10
// periods it tries 10, 9 and so on; if 3 is the first that clears the minimum, it returns 3.
int CandidateSettings::MostMissesToQualify(int verifiedPeriods) const {
  // The accuracy grows with the hits, so the least qualifying number of
  // hits decides.
  for (int misses = verifiedPeriods; misses >= 0; --misses) {
    const std::optional<float> accuracy = AccuracyOf(verifiedPeriods - misses, misses);
    if (AccuracyExceedsThreshold(accuracy, minimum)) return misses;
  }
  // Reached only when even zero misses fails the minimum.
  return -1;
}

SearchSettings::SearchSettings(SearchSettingsValues values) : values_(std::move(values)) {
  // Both limits may arrive checked; keeping only the miss run matches what SetMissRunChecked
  // leaves.
  if (values_.missRunChecked) values_.hitRunChecked = false;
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

void SearchSettings::SetReferenceCount(PredictKind kind, std::string text) {
  std::lock_guard lock(mutex_);
  // The kind is used as an index into the five texts.
  values_.referenceCountTexts[static_cast<std::size_t>(kind)] = std::move(text);
  ChangedLocked();
}

void SearchSettings::SetPeriodCount(std::string text) {
  std::lock_guard lock(mutex_);
  values_.periodCountText = std::move(text);
  ChangedLocked();
}

void SearchSettings::SetMinimumAccuracy(std::string text) {
  std::lock_guard lock(mutex_);
  values_.minimumAccuracyText = std::move(text);
  ChangedLocked();
}

void SearchSettings::SetHitRunChecked(bool checked) {
  std::lock_guard lock(mutex_);
  values_.hitRunChecked = checked;
  // The two limits exclude each other; unchecking one leaves the other as it was.
  if (checked) values_.missRunChecked = false;
  ChangedLocked();
}

void SearchSettings::SetMissRunChecked(bool checked) {
  std::lock_guard lock(mutex_);
  values_.missRunChecked = checked;
  if (checked) values_.hitRunChecked = false;
  ChangedLocked();
}

void SearchSettings::SetLeastHitRun(std::string text) {
  std::lock_guard lock(mutex_);
  values_.leastHitRunText = std::move(text);
  ChangedLocked();
}

void SearchSettings::SetLeastMissRun(std::string text) {
  std::lock_guard lock(mutex_);
  values_.leastMissRunText = std::move(text);
  ChangedLocked();
}

namespace {

CandidateSettings ReadingOf(const SearchSettingsValues& values, std::size_t draws) {
  CandidateSettings settings;
  settings.kind = values.kind;
  // Both kind fields take the selected kind.
  settings.predictKind = values.kind;
  settings.count = ReadWholeNumber(values.ReferenceCountText(values.kind));
  settings.period = ReadPeriodCount(values.periodCountText, draws);
  settings.minimum = ReadNumber(values.minimumAccuracyText);
  // The least hit run stays empty unless its limit is checked, so Qualifies ignores it; the same
  // holds for the miss run below.
  if (values.hitRunChecked) settings.leastHitRun = ReadNumber(values.leastHitRunText);
  if (values.missRunChecked) settings.leastMissRun = ReadNumber(values.leastMissRunText);
  return settings;
}

}  // namespace

CandidateSettings SearchSettings::ReadForCandidate(std::size_t draws) {
  std::lock_guard lock(mutex_);
  CandidateSettings settings = ReadingOf(values_, draws);
  if (settings.period.rewritten) {
    values_.periodCountText = settings.period.text;
    // The version is bumped before it is read below, so the returned reading matches the settings
    // it just rewrote.
    ChangedLocked();
  }
  settings.version = version_.load(std::memory_order_relaxed);
  return settings;
}

// Runs the same parse, but a rewritten period count is not stored, so a later ReadForCandidate can
// still change the version.
CandidateSettings SearchSettings::PeekReading(std::size_t draws) const {
  std::lock_guard lock(mutex_);
  CandidateSettings settings = ReadingOf(values_, draws);
  settings.version = version_.load(std::memory_order_relaxed);
  return settings;
}

PeriodCount SearchSettings::ClampPeriodCount(std::size_t draws) {
  std::lock_guard lock(mutex_);
  PeriodCount period = ReadPeriodCount(values_.periodCountText, draws);
  if (period.rewritten) {
    values_.periodCountText = period.text;
    ChangedLocked();
  }
  return period;
}

}  // namespace stellix
