#pragma once
// splitmix64: the program's one fixed mixing function for deterministic
// pseudo-random numbers (seeded searches, sample histories). Unlike the
// standard engines' distributions, it gives the same sequence on every
// platform and standard library.

#include <cstdint>

namespace stellix {

// Advances state and returns the next number of its sequence.
constexpr std::uint64_t NextSplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace stellix
