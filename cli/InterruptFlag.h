#pragma once
// Ctrl-C and SIGTERM as a flag a long command polls, so that an interrupt
// stops its work the way a stop button would and the command still prints
// what it has (a signal handler may do nothing more than set a flag).
// While an InterruptFlag lives, both signals set it; the previous handlers
// come back when it goes.

#include <csignal>

namespace stellix::cli {

namespace interrupt_detail {
inline volatile std::sig_atomic_t g_interrupted = 0;
extern "C" inline void OnInterrupt(int) { g_interrupted = 1; }
}  // namespace interrupt_detail

class InterruptFlag {
 public:
  InterruptFlag() {
    interrupt_detail::g_interrupted = 0;
    previousInt_ = std::signal(SIGINT, interrupt_detail::OnInterrupt);
    previousTerm_ = std::signal(SIGTERM, interrupt_detail::OnInterrupt);
  }
  ~InterruptFlag() {
    std::signal(SIGINT, previousInt_);
    std::signal(SIGTERM, previousTerm_);
  }
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;

  bool Raised() const { return interrupt_detail::g_interrupted != 0; }

 private:
  void (*previousInt_)(int) = nullptr;
  void (*previousTerm_)(int) = nullptr;
};

}  // namespace stellix::cli
