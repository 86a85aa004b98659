#pragma once
// Exact rounding of a double to 13 significant decimal digits, as "%.13g"
// rounds it (half to even on the exact binary value), done with integer
// arithmetic instead of a general formatter: exactly with 128-bit integers
// from 1e-10 to 1e35, and through long double (with an error bound that sends
// the rare uncertain cases back) from 1e-300 to 1e300. Outside that, and for
// the uncertain cases, the callers use the general formatter.

#include <cstddef>
#include <cstdint>

namespace stellix {

struct Decimal13 {
  std::uint64_t digits = 0;  // 10^12 <= digits < 10^13
  int exponent = 0;          // decimal exponent of the first digit
  bool negative = false;
};

// False when the value is zero, not finite or outside the covered range.
bool RoundTo13Digits(double value, Decimal13& out);

// Whether a value is a whole number below 10^13 in size, which "%.13g"
// writes exactly (without std::trunc, which plain x86-64 has no single
// instruction for).
inline bool IsSmallWholeNumber(double value) {
  return value < 1e13 && value > -1e13 && value == static_cast<double>(static_cast<long long>(value));
}

// The double nearest to the decimal (what reading its text gives).
double Decimal13ToDouble(const Decimal13& decimal);

// Writes the decimal as "%.13g" does, with a signed exponent of at least three
// digits; returns the length. The buffer needs 24 bytes.
std::size_t FormatDecimal13(char* buffer, const Decimal13& decimal);

}  // namespace stellix
