#pragma once
// The bytes live on the heap of this process, counted by a replaced global
// operator new/delete (HeapPeak.cpp). Only the executable that links
// HeapPeak.cpp counts; the other test programs keep the usual allocator.

#include <cstddef>

namespace stellix::test {

// Bytes allocated through operator new and not yet freed.
std::size_t HeapLiveBytes();

// The most bytes live at once since the last ResetHeapPeak().
std::size_t HeapPeakBytes();

// Starts a new peak from the bytes live now.
void ResetHeapPeak();

}  // namespace stellix::test
