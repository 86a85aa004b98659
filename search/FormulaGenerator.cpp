#include "search/FormulaGenerator.h"

#include <chrono>
#include <memory>

#include "text/SplitMix64.h"

namespace stellix {

namespace {

constexpr char kTokens[17] = {'1', 'A', '2', 'B', '3', 'C', '4', 'D', '5', 'E', '6', 'F', '7', 'G', '8', '9', '0'};
constexpr char kOperators[4] = {'+', '-', '*', '/'};

}  // namespace

std::atomic<std::uint32_t>& ReseedCounter() {
  static std::atomic<std::uint32_t> counter{0};
  return counter;
}

std::uint32_t SystemMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

FormulaGenerator::FormulaGenerator(Clock clock, std::atomic<std::uint32_t>* counter)
    : clock_(std::move(clock)), counter_(counter) {}

FormulaGenerator::FormulaGenerator(FormulaGenerator&& other) noexcept
    : clock_(std::move(other.clock_)),
      seededClock_(other.seededClock_),
      clockState_(other.clockState_),
      counter_(other.counter_ == &other.ownCounter_ ? &ownCounter_ : other.counter_),
      ownCounter_(other.ownCounter_.load(std::memory_order_relaxed)),
      state_(other.state_) {}

// The clock of a seeded generator reads a splitmix64 sequence of the seed
// instead of the millisecond tick: deterministic, and two seeds give
// unrelated readings (a constant clock would let the reseed rule pull the
// sequences of nearby seeds together after a few reseeds).
FormulaGenerator FormulaGenerator::Seeded(std::uint32_t seed) {
  FormulaGenerator generator(Clock(), nullptr);
  generator.seededClock_ = true;
  generator.clockState_ = seed;
  generator.counter_ = &generator.ownCounter_;
  return generator;
}

int FormulaGenerator::Next15() {
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & 0x7FFF);
}

// Seed := T + C; C := C + 100 + ((T + C) mod 256). The counter is shared
// without a lock on purpose: a lost update between threads only changes a
// seed.
void FormulaGenerator::ReseedFromClock() {
  const std::uint32_t t = seededClock_ ? static_cast<std::uint32_t>(NextSplitMix64(clockState_)) : clock_();
  const std::uint32_t c = counter_->load(std::memory_order_relaxed);
  const std::uint32_t seed = t + c;
  Seed(seed);
  counter_->store(c + 100u + (seed % 256u), std::memory_order_relaxed);
}

void FormulaGenerator::Generate(std::string& out) {
  // Written into a buffer of the longest formula and handed over once: the
  // text grows by one token at a time.
  constexpr int kMostGroups = 6;
  constexpr int kLongestRun = 5;
  char text[kMostGroups * (2 * kLongestRun + 1)];
  std::size_t length = 0;
  const auto appendRun = [this, &text, &length] {
    const int tokens = RandomIn(2, kLongestRun);
    for (int i = 0; i < tokens; ++i) text[length++] = kTokens[RandomIn(1, 17) - 1];
  };
  ReseedFromClock();
  const int groups = RandomIn(1, kMostGroups);
  for (int g = 0; g < groups; ++g) {
    ReseedFromClock();
    appendRun();
    ReseedFromClock();
    text[length++] = kOperators[RandomIn(1, 4) - 1];
    ReseedFromClock();
    appendRun();
  }
  out.assign(text, length);
}

std::string FormulaGenerator::Generate() {
  std::string out;
  out.reserve(66);
  Generate(out);
  return out;
}

}  // namespace stellix
