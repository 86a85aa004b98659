#pragma once
// Counts heap allocations made by the benchmark process, so a benchmark can
// report how many its loop makes (the prediction path should make none).

#include <atomic>
#include <cstddef>

namespace stellix::bench {
std::size_t AllocationCount();
}  // namespace stellix::bench
