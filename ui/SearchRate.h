#pragma once
// Candidates per second of a search run, worked out the same way for both
// searches' status texts: everything verified since the start over the time
// since the start (or until the end, once the run has ended).

#include <chrono>
#include <cstdint>

namespace stellix {

class SearchRate {
 public:
  void Start() {
    started_ = std::chrono::steady_clock::now();
    running_ = true;
  }
  void Stop() {
    ended_ = std::chrono::steady_clock::now();
    running_ = false;
  }
  double PerSecond(std::uint64_t verified) const {
    const auto until = running_ ? std::chrono::steady_clock::now() : ended_;
    const double seconds = std::chrono::duration<double>(until - started_).count();
    return seconds > 0 ? static_cast<double>(verified) / seconds : 0.0;
  }

 private:
  std::chrono::steady_clock::time_point started_{};
  std::chrono::steady_clock::time_point ended_{};
  bool running_ = false;
};

}  // namespace stellix
