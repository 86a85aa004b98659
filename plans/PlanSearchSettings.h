#pragma once
// The two boxes the plan search reads for every candidate: the period count
// P (方案期编辑框, "20") and the threshold in percent (找方案准确率, "70").
// The window writes them as the user types; texts are kept as typed and read
// as numbers when used, so a change takes effect with the next candidate.
// The plan verification reads the same period box. Thread-safe.

#include <mutex>
#include <string>

namespace stellix {

struct PlanSearchValues {
  int periods = 20;        // the period box, truncated toward zero
  double threshold = 70;   // the threshold box's number
};

class PlanSearchSettings {
 public:
  void SetPeriodBox(std::string text);
  void SetThresholdBox(std::string text);
  std::string PeriodBox() const;
  std::string ThresholdBox() const;
  PlanSearchValues Read() const;

 private:
  mutable std::mutex mutex_;
  std::string periodBox_ = "20";
  std::string thresholdBox_ = "70";
};

}  // namespace stellix
