/*
 * Replaces every global operator new and delete so this test program keeps two atomic counters:
 * the bytes live now and the most ever live. Allocate adds each size and raises the peak, and Free
 * subtracts the size read back from the block's header. A test calls ResetHeapPeak, runs its work,
 * then reads HeapPeakBytes.
 */
#include "formula/HeapPeak.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every block carries its size in a header in front of it, so an unsized
// delete knows what it frees. The header keeps the block aligned for any
// fundamental type.

namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

void* Allocate(std::size_t size) noexcept {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) return nullptr;
  *static_cast<std::size_t*>(block) = size;
  // The total after this block, taken from fetch_add's old value plus size.
  const std::size_t now = live.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t seen = peak.load(std::memory_order_relaxed);
  // On failure, seen reloads the current peak; the loop stops once the peak is at least now, so
  // racing threads can only raise it.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - kHeader;
  live.fetch_sub(*static_cast<std::size_t*>(block), std::memory_order_relaxed);
  std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  // The throwing forms turn a null malloc result into bad_alloc; the nothrow forms return the
  // null.
  throw std::bad_alloc();
}

}  // namespace

namespace stellix::test {

std::size_t HeapLiveBytes() { return live.load(std::memory_order_relaxed); }
std::size_t HeapPeakBytes() { return peak.load(std::memory_order_relaxed); }
// The peak restarts at the live count rather than zero, so the peak minus the bytes live
// beforehand measures only the work's growth.
void ResetHeapPeak() { peak.store(live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace stellix::test

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
// The size argument is ignored and the header's size is used instead, so frees always match what
// Allocate counted.
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
