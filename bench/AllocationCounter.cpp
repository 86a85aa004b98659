/*
 * Replaces the global operator new and both forms of operator delete. Each allocation through them
 * adds one to a counter, and the usable size of each block is added to or removed from a live
 * total, whose high-water mark is kept in peak. All counters are relaxed atomics: the totals stay
 * exact across threads without ordering any other memory.
 */
#include "bench/AllocationCounter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

void Freed(void* p) noexcept {
  // Subtracts the same usable size that new added for this block, so live returns to its earlier
  // value.
  if (p != nullptr) live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace

namespace stellix::bench {
std::size_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
std::size_t HeapLiveBytes() { return live.load(std::memory_order_relaxed); }
std::size_t HeapPeakBytes() { return peak.load(std::memory_order_relaxed); }
// Peak restarts at the current live bytes, so the next reading gives the most held from here on.
void ResetHeapPeak() { peak.store(live.load(std::memory_order_relaxed), std::memory_order_relaxed); }
}  // namespace stellix::bench

void* operator new(std::size_t size) {
  // Counted before malloc, so a request that ends in bad_alloc is counted too.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // A zero-byte request still gets its own block, since malloc(0) may return null, which would be
  // taken as failure.
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    // The usable size, not the requested one: delete can only learn that.
    const std::size_t now = live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t seen = peak.load(std::memory_order_relaxed);
    // On a lost race, compare_exchange_weak reloads seen. The loop stops once peak is at least
    // now; for example, with peak 120 and now 148, it stores 148.
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Freed(p); }
void operator delete(void* p, std::size_t) noexcept { Freed(p); }
