#pragma once
// The calling thread's own processor time. The window benchmarks read the
// window thread's share of a run from it: on a machine shared with other
// work, wall time also counts the time others held the cores.

#include <time.h>

namespace stellix::bench {

inline double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace stellix::bench
