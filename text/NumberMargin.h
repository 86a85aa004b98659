#pragma once
// The margin every comparison of numbers in the program allows: two numbers
// closer than 0.0000001 count as equal, a divisor closer than that to 0
// counts as 0, and a value exceeds a threshold only by more than it.

#include <optional>

namespace stellix {

inline constexpr double kNumberMargin = 0.0000001;

// a > b by more than the margin.
constexpr bool ExceedsByMargin(double a, double b) { return a - b > kNumberMargin; }
// a < b by more than the margin.
constexpr bool FallsShortByMargin(double a, double b) { return a - b < -kNumberMargin; }
// a <= b, allowing the margin (false when a - b is not a number).
constexpr bool AtMostWithinMargin(double a, double b) { return a - b <= kNumberMargin; }
// a >= b, allowing the margin (false when a - b is not a number).
constexpr bool AtLeastWithinMargin(double a, double b) { return a - b >= -kNumberMargin; }
// |a| within the margin of 0.
constexpr bool IsZeroWithinMargin(double a) { return a <= kNumberMargin && a >= -kNumberMargin; }

// The threshold rule of the searches: an accuracy qualifies only when it
// exceeds the threshold by more than the margin; an accuracy equal to the
// threshold is not enough, and no accuracy (no period verified) never is.
constexpr bool AccuracyExceedsThreshold(std::optional<float> accuracy, double threshold) {
  return accuracy.has_value() && ExceedsByMargin(static_cast<double>(*accuracy), threshold);
}

}  // namespace stellix
