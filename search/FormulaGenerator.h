#pragma once
// FormulaGenerator: one random candidate formula per call, of the shape
// run, operator, run, ..., run with 1 to 6 operators of + - * /, each run of
// tokens drawn from 1 A 2 B 3 C 4 D 5 E 6 F 7 G 8 9 0. The 15-bit random
// source is reseeded from the millisecond clock before every draw of a run
// or an operator, mixed with a reseed counter so that two reseeds within one
// millisecond still differ.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace stellix {

// The process-wide reseed counter, 0 at program start.
std::atomic<std::uint32_t>& ReseedCounter();

// Milliseconds of a monotonic clock, wrapping at 2^32 (a tick count).
std::uint32_t SystemMilliseconds();

class FormulaGenerator {
 public:
  using Clock = std::function<std::uint32_t()>;

  // The clock and the counter are injectable: tests and seeded searches
  // give a fixed clock and a counter of their own, which makes the sequence
  // of formulas deterministic.
  explicit FormulaGenerator(Clock clock = SystemMilliseconds, std::atomic<std::uint32_t>* counter = &ReseedCounter());

  // A deterministic generator: its clock reads a pseudo-random sequence of
  // the seed, and it has a reseed counter of its own.
  static FormulaGenerator Seeded(std::uint32_t seed);

  std::string Generate();
  // The same, into out (cleared first); allocates nothing once out has
  // grown to 66 characters.
  void Generate(std::string& out);

  // The 15-bit source, as an LCG with one state per generator object (each
  // worker owns its generator).
  void Seed(std::uint32_t seed) { state_ = seed; }
  int Next15();
  int RandomIn(int lo, int hi) { return lo + Next15() % (hi - lo + 1); }
  void ReseedFromClock();

  FormulaGenerator(const FormulaGenerator&) = delete;
  FormulaGenerator& operator=(const FormulaGenerator&) = delete;
  FormulaGenerator(FormulaGenerator&& other) noexcept;
  FormulaGenerator& operator=(FormulaGenerator&&) = delete;

 private:
  // The millisecond clock, or for a seeded generator (seededClock_) the
  // splitmix64 state its clock reads, held inline so that making one (once
  // per candidate of a seeded search) and reading it cost no call through
  // a function object.
  Clock clock_;
  bool seededClock_ = false;
  std::uint64_t clockState_ = 0;
  std::atomic<std::uint32_t>* counter_;
  // A seeded generator's own counter, held inline so that making one (once
  // per candidate of a seeded search) allocates nothing; counter_ points at
  // it then, and a move points the new object at its own.
  std::atomic<std::uint32_t> ownCounter_{0};
  std::uint32_t state_ = 1;
};

}  // namespace stellix
