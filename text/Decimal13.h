#pragma once
// Exact rounding of a double to 13 significant decimal digits, as "%.13g"
// rounds it (half to even on the exact binary value), done with integer
// arithmetic instead of a general formatter: exactly with 128-bit integers
// from 1e-10 to 1e35, and through long double (with an error bound that sends
// the rare uncertain cases back) from 1e-300 to 1e300. Outside that, and for
// the uncertain cases, the callers use the general formatter.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace stellix {

struct Decimal13 {
  std::uint64_t digits = 0;  // 10^12 <= digits < 10^13
  int exponent = 0;          // decimal exponent of the first digit
  bool negative = false;
};

// The whole rule; RoundTo13Digits decides the common sizes in place and
// hands the rest (and the near-ties) here. The second form also gives the
// double the decimal's text reads back as, which the rule works out anyway
// for the sizes outside the exact powers of ten.
bool RoundTo13DigitsExactly(double value, Decimal13& out);
bool RoundTo13DigitsExactly(double value, Decimal13& out, double& readBack);

namespace decimal13_detail {

// 10^-22 .. 10^22 as the nearest doubles (exact from 10^0 on).
inline constexpr double kPowers[] = {1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11,
                                     1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
                                     1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
                                     1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};
// 10^-9 .. 10^35 as the nearest doubles: the sizes at which the decimal
// exponent of the covered range steps up. A threshold that is not exact can
// put the exponent one too high within a rounding of a power of ten, where
// the 13 digits come out the same (a carry into a new digit).
inline constexpr double kSteps[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,
                                    1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14,
                                    1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26,
                                    1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35};

}  // namespace decimal13_detail

// The common case of the 13-digit rounding, decided in place with one
// multiplication: for |value| from 10^-10 up to 10^35, round(|value| *
// 10^(12 - e)) for its decimal exponent e, through the double nearest
// 10^(12 - e). The double product lies within 2^-52 of its own size of the
// exact one (2^-53 when the power is exact), so its rounding to an integer
// (the sum with 2^52 rounds it, half to even) is certain unless it is that
// close, twice over, to a half. Gives the 13 digits as an exact double and
// the exponent; false for every other case (RoundTo13DigitsExactly's).
inline bool RoundTo13DigitsQuickly(double magnitude, double& digits, int& exponent) {
  using decimal13_detail::kPowers;
  using decimal13_detail::kSteps;
  if (!(magnitude >= 1e-10 && magnitude < 1e35)) return false;  // also for NaN
  const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
  int e = (binary * 78913) >> 18;  // floor(binary * log10(2)), or one less
  if (e < -10 || e > 34) return false;
  // Both the step and the size of the rounding's offset go either way as
  // often as not: they are worked out without a branch (a comparison's
  // mask, fabs) so that no guess can go wrong.
  e += static_cast<int>(magnitude >= kSteps[e + 10]);
  const int k = 12 - e;
  if (k < -22 || k > 22 || e > 34) return false;
  const double scaled = magnitude * kPowers[k + 22];          // below 10^14
  const double rounded = (scaled + 0x1p52) - 0x1p52;          // the nearest integer: scaled is below 2^52
  const double off = scaled - rounded;                        // exact, at most a half
  constexpr double kMarginOfProduct[2] = {0x1p-51, 0x1p-52};  // an inexact power, an exact one
  const double margin = scaled * kMarginOfProduct[k >= 0 ? 1 : 0];
  if (0.5 - std::fabs(off) <= margin) return false;     // a near-tie
  if (rounded < 1e12 || rounded >= 1e13) return false;  // the exponent was off, or a carry
  digits = rounded;
  exponent = e;
  return true;
}

// The double nearest digits * 10^(exponent - 12) for exact whole digits
// below 10^13, when the power of ten is exact (|exponent - 12| <= 22): one
// correctly rounded multiplication or division.
inline double Decimal13Value(double digits, int exponent) {
  const int scale = exponent - 12;
  return scale >= 0 ? digits * decimal13_detail::kPowers[scale + 22] : digits / decimal13_detail::kPowers[22 - scale];
}

// False when the value is zero, not finite or outside the covered range.
// The common case is decided in place (RoundTo13DigitsQuickly).
inline bool RoundTo13Digits(double value, Decimal13& out) {
  double digits = 0;
  int exponent = 0;
  if (RoundTo13DigitsQuickly(value < 0 ? -value : value, digits, exponent)) {
    out.digits = static_cast<std::uint64_t>(digits);
    out.exponent = exponent;
    out.negative = value < 0;
    return true;
  }
  return RoundTo13DigitsExactly(value, out);
}

// Whether a value is a whole number below 10^13 in size, which "%.13g"
// writes exactly (without std::trunc, which plain x86-64 has no single
// instruction for).
inline bool IsSmallWholeNumber(double value) {
  return value < 1e13 && value > -1e13 && value == static_cast<double>(static_cast<long long>(value));
}

// The double nearest to the decimal (what reading its text gives).
double WideDecimal13ToDoubleOf(const Decimal13& decimal);
inline double Decimal13ToDouble(const Decimal13& decimal) {
  const int scale = decimal.exponent - 12;
  if (scale > 22 || scale < -22) return WideDecimal13ToDoubleOf(decimal);
  const double magnitude = Decimal13Value(static_cast<double>(decimal.digits), decimal.exponent);
  return decimal.negative ? -magnitude : magnitude;
}

// Writes the decimal as "%.13g" does, with a signed exponent of at least three
// digits; returns the length. The buffer needs 24 bytes.
std::size_t FormatDecimal13(char* buffer, const Decimal13& decimal);

}  // namespace stellix
