#pragma once
// The two settings the plan search reads for every candidate: the period
// count P (方案期编辑框, "20") and the minimum accuracy in percent
// (找方案准确率, "70"). The window writes them as the user types; texts are
// kept as typed and read as numbers when used, so a change takes effect with
// the next candidate. The plan verification reads the same period count.
// Thread-safe.

#include <mutex>
#include <string>

namespace stellix {

struct PlanSearchValues {
  int periods = 20;       // the period count, truncated toward zero
  double threshold = 70;  // the minimum accuracy's number
};

class PlanSearchSettings {
 public:
  void SetPeriodCount(std::string text);
  void SetMinimumAccuracy(std::string text);
  std::string PeriodCountText() const;
  std::string MinimumAccuracyText() const;
  PlanSearchValues Read() const;

 private:
  mutable std::mutex mutex_;
  std::string periodCountText_ = "20";
  std::string minimumAccuracyText_ = "70";
};

}  // namespace stellix
