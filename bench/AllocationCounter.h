#pragma once
// Counts heap allocations made by the benchmark process, so a benchmark can
// report how many its loop makes (the prediction path should make none), and
// the bytes live on the heap, so it can report the most its work held.

#include <atomic>
#include <cstddef>

namespace stellix::bench {
std::size_t AllocationCount();
// Bytes held by blocks from operator new not yet deleted (usable sizes).
std::size_t HeapLiveBytes();
// The most bytes live at once since the last ResetHeapPeak().
std::size_t HeapPeakBytes();
void ResetHeapPeak();
}  // namespace stellix::bench
