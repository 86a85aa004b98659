#include "plans/PlanSearchSettings.h"

#include "text/NumberText.h"

namespace stellix {

void PlanSearchSettings::SetPeriodBox(std::string text) {
  std::lock_guard lock(mutex_);
  periodBox_ = std::move(text);
}

void PlanSearchSettings::SetThresholdBox(std::string text) {
  std::lock_guard lock(mutex_);
  thresholdBox_ = std::move(text);
}

std::string PlanSearchSettings::PeriodBox() const {
  std::lock_guard lock(mutex_);
  return periodBox_;
}

std::string PlanSearchSettings::ThresholdBox() const {
  std::lock_guard lock(mutex_);
  return thresholdBox_;
}

PlanSearchValues PlanSearchSettings::Read() const {
  std::lock_guard lock(mutex_);
  return {ReadWholeNumber(periodBox_), ReadNumber(thresholdBox_)};
}

}  // namespace stellix
