#pragma once
// Waits for a condition that another thread or process brings about: checks
// it at once and then every millisecond, and returns as soon as it holds, or
// false once `limit` has passed without it. Tests wait on what they need
// this way instead of sleeping for a fixed time. It runs no event loop:
// window tests wait with WaitUntil (tests/gui/GuiTestSupport.h), which does.

#include <chrono>
#include <thread>

namespace stellix::test {

template <typename Condition>
bool PollUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace stellix::test
