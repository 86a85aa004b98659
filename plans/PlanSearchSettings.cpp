/*
 * Keeps the period count and minimum accuracy exactly as the user typed them, with every access
 * guarded by one mutex; the texts become numbers only in Read.
 */
#include "plans/PlanSearchSettings.h"

#include "text/NumberText.h"

namespace stellix {

void PlanSearchSettings::SetPeriodCount(std::string text) {
  std::lock_guard lock(mutex_);
  periodCountText_ = std::move(text);
}

void PlanSearchSettings::SetMinimumAccuracy(std::string text) {
  std::lock_guard lock(mutex_);
  minimumAccuracyText_ = std::move(text);
}

std::string PlanSearchSettings::PeriodCountText() const {
  std::lock_guard lock(mutex_);
  return periodCountText_;
}

std::string PlanSearchSettings::MinimumAccuracyText() const {
  std::lock_guard lock(mutex_);
  return minimumAccuracyText_;
}

PlanSearchValues PlanSearchSettings::Read() const {
  std::lock_guard lock(mutex_);
  // Both texts are converted under one lock, so the pair stays consistent even while the window
  // edits them.
  return {ReadWholeNumber(periodCountText_), ReadNumber(minimumAccuracyText_)};
}

}  // namespace stellix
