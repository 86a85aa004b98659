#pragma once
// The lottery kind the program shows (彩种透明标签): the kind whose table a
// user's new favourite or correction goes to, and the kind a load reads.
// The window changes it; workers read it. Thread-safe.

#include <mutex>
#include <string>
#include <utility>

namespace stellix {

class CurrentKind {
 public:
  std::string Text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }
  void Set(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace stellix
