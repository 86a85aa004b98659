#include "text/Decimal13.h"

#include <bit>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace stellix {

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kLow = 1000000000000ULL;    // 10^12
constexpr std::uint64_t kHigh = 10000000000000ULL;  // 10^13
constexpr int kMinExponent = -10;
constexpr int kMaxExponent = 34;

// 10^0 .. 10^22 as 128-bit integers, looked up rather than multiplied out on
// every rounding.
constexpr auto kPowersOfTen = [] {
  std::array<u128, 23> powers{};
  u128 p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

u128 PowerOfTen(int n) { return kPowersOfTen[static_cast<std::size_t>(n)]; }

// round-half-even of (numerator / denominator) given quotient and remainder.
std::uint64_t RoundQuotient(u128 quotient, u128 remainder, u128 denominator) {
  const u128 twice = remainder * 2;
  if (twice > denominator || (twice == denominator && (quotient & 1))) ++quotient;
  return static_cast<std::uint64_t>(quotient);
}

// round(M * 2^E * 10^k) for a 53-bit M; false when it would overflow.
bool ScaledRound(std::uint64_t mantissa, int binaryExponent, int k, std::uint64_t& out) {
  if (k >= 0) {
    if (k > 22) return false;
    u128 numerator = static_cast<u128>(mantissa) * PowerOfTen(k);  // < 2^127
    if (binaryExponent >= 0) {
      if (binaryExponent > 10) return false;
      const u128 shifted = numerator << binaryExponent;
      if ((shifted >> binaryExponent) != numerator || shifted >= static_cast<u128>(kHigh) * 10) return false;
      out = static_cast<std::uint64_t>(shifted);
      return true;
    }
    const int shift = -binaryExponent;
    if (shift >= 127) return false;
    const u128 denominator = static_cast<u128>(1) << shift;
    out = RoundQuotient(numerator >> shift, numerator & (denominator - 1), denominator);
    return true;
  }
  const int m = -k;
  if (m > 22) return false;
  u128 denominator = PowerOfTen(m);
  u128 numerator = mantissa;
  if (binaryExponent >= 0) {
    if (binaryExponent > 74) return false;
    numerator <<= binaryExponent;
  } else {
    const int shift = -binaryExponent;
    if (shift > 50) return false;
    denominator <<= shift;  // 10^22 * 2^50 < 2^124
  }
  out = RoundQuotient(numerator / denominator, numerator % denominator, denominator);
  return true;
}

// Powers of ten as correctly rounded long doubles (64-bit mantissa), for
// magnitudes outside the exact integer range.
constexpr int kWidePowerLimit = 360;
const std::array<long double, 2 * kWidePowerLimit + 1>& WidePowers() {
  static const auto powers = [] {
    std::array<long double, 2 * kWidePowerLimit + 1> table{};
    for (int k = -kWidePowerLimit; k <= kWidePowerLimit; ++k)
      table[static_cast<std::size_t>(k + kWidePowerLimit)] = std::strtold(("1e" + std::to_string(k)).c_str(), nullptr);
    return table;
  }();
  return powers;
}
long double WidePower(int k) { return WidePowers()[static_cast<std::size_t>(k + kWidePowerLimit)]; }

// floor(log10(magnitude)) for a positive normal double, from its binary
// exponent and a table of powers of ten; a table entry that is not exact can
// make it one off near a power of ten, which the callers' retry corrects.
int DecimalExponentOf(double magnitude) {
  static const auto powers = [] {
    std::array<double, 700> table{};
    for (int k = -350; k < 350; ++k)
      table[static_cast<std::size_t>(k + 350)] = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    return table;
  }();
  const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
  int exponent = (binary * 78913) >> 18;  // floor(binary * log10(2))
  if (exponent + 1 >= -22 && exponent + 1 <= 22) {
    // The common sizes, from the constant table (no initialisation check).
    if (magnitude >= decimal13_detail::kPowers[exponent + 1 + 22]) ++exponent;
    return exponent;
  }
  if (exponent + 1 + 350 < 700 && magnitude >= powers[static_cast<std::size_t>(exponent + 1 + 350)]) ++exponent;
  return exponent;
}

// Rounding through long double: the scaled value carries a relative error
// below 2^-62, so its rounding to an integer is certain unless it lies within
// that error of a half; such rare values go to the general formatter.
bool WideRoundTo13Digits(double magnitude, Decimal13& out) {
  int exponent = DecimalExponentOf(magnitude);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 12 - exponent;
    if (k < -kWidePowerLimit || k > kWidePowerLimit) return false;
    const long double scaled = static_cast<long double>(magnitude) * WidePower(k);
    if (!(scaled < 1e15L)) {  // the estimate was too low
      ++exponent;
      continue;
    }
    // Positive and below 2^64: truncation is its floor, without a call.
    const std::uint64_t whole = static_cast<std::uint64_t>(scaled);
    const long double fraction = scaled - static_cast<long double>(whole);
    if (std::fabs(fraction - 0.5L) < 1e-4L) return false;  // too close to a tie to be sure
    std::uint64_t digits = whole + (fraction > 0.5L ? 1 : 0);
    if (digits < kLow) {
      --exponent;
      continue;
    }
    if (digits > kHigh) {
      ++exponent;
      continue;
    }
    if (digits == kHigh) {
      digits = kLow;
      ++exponent;
    }
    out.digits = digits;
    out.exponent = exponent;
    return true;
  }
  return false;
}

}  // namespace

bool WideDecimal13ToDouble(const Decimal13& decimal, double& result);

bool RoundTo13DigitsExactly(double value, Decimal13& out, double& readBack) {
  if (!std::isfinite(value) || value == 0.0) return false;
  const double magnitude = std::fabs(value);
  if (magnitude < 1e-10 || magnitude >= 1e35) {
    if (magnitude < 1e-300 || magnitude > 1e300 || !WideRoundTo13Digits(magnitude, out)) return false;
    out.negative = value < 0;
    return WideDecimal13ToDouble(out, readBack);  // only decimals whose reading is certain
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // subnormal
  const std::uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int binaryExponent = biased - 1075;

  int exponent = DecimalExponentOf(magnitude);
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::uint64_t digits = 0;
    if (!ScaledRound(mantissa, binaryExponent, 12 - exponent, digits)) return false;
    if (digits < kLow) {
      --exponent;  // the estimate was one too high
      continue;
    }
    if (digits > kHigh) {
      ++exponent;  // one too low
      continue;
    }
    if (digits == kHigh) {  // rounding carried into a new digit
      digits = kLow;
      ++exponent;
    }
    if (exponent < kMinExponent || exponent > kMaxExponent) return false;
    out.digits = digits;
    out.exponent = exponent;
    out.negative = value < 0;
    readBack = Decimal13ToDouble(out);
    return true;
  }
  return false;
}

bool RoundTo13DigitsExactly(double value, Decimal13& out) {
  double readBack = 0;
  return RoundTo13DigitsExactly(value, out, readBack);
}

// The nearest double to digits x 10^scale through long double: certain unless
// the wide product lies within its error of a midpoint between two doubles.
bool WideDecimal13ToDouble(const Decimal13& decimal, double& result) {
  const int scale = decimal.exponent - 12;
  if (scale < -kWidePowerLimit || scale > kWidePowerLimit) return false;
  const long double wide = static_cast<long double>(decimal.digits) * WidePower(scale);
  const double nearest = static_cast<double>(wide);
  if (!std::isfinite(nearest) || nearest == 0.0) return false;
  // nearest is positive and finite: the next double up is one more in its
  // bits (infinity after the largest, as nextafter gives).
  const double next = std::bit_cast<double>(std::bit_cast<std::uint64_t>(nearest) + 1);
  const long double halfUlp = (static_cast<long double>(next) - nearest) / 2;
  const long double distance = std::fabs(wide - static_cast<long double>(nearest));
  if (std::fabs(distance - halfUlp) <= std::fabs(wide) * 1e-18L) return false;
  result = decimal.negative ? -nearest : nearest;
  return true;
}

double WideDecimal13ToDoubleOf(const Decimal13& decimal) {
  double result = 0;
  WideDecimal13ToDouble(decimal, result);  // certain: RoundTo13Digits checked it
  return result;
}

std::size_t FormatDecimal13(char* buffer, const Decimal13& decimal) {
  char digits[13];
  std::uint64_t n = decimal.digits;
  for (int i = 12; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  int length = 13;
  while (length > 1 && digits[length - 1] == '0') --length;  // %g drops trailing zeros

  std::size_t at = 0;
  if (decimal.negative) buffer[at++] = '-';
  const int e = decimal.exponent;
  if (e >= -4 && e < 13) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) buffer[at++] = i < length ? digits[i] : '0';
      if (length > e + 1) {
        buffer[at++] = '.';
        for (int i = e + 1; i < length; ++i) buffer[at++] = digits[i];
      }
    } else {
      buffer[at++] = '0';
      buffer[at++] = '.';
      for (int i = 0; i < -e - 1; ++i) buffer[at++] = '0';
      for (int i = 0; i < length; ++i) buffer[at++] = digits[i];
    }
    return at;
  }
  buffer[at++] = digits[0];
  if (length > 1) {
    buffer[at++] = '.';
    for (int i = 1; i < length; ++i) buffer[at++] = digits[i];
  }
  buffer[at++] = 'e';
  buffer[at++] = e < 0 ? '-' : '+';
  const int absolute = e < 0 ? -e : e;
  buffer[at++] = static_cast<char>('0' + absolute / 100);
  buffer[at++] = static_cast<char>('0' + absolute / 10 % 10);
  buffer[at++] = static_cast<char>('0' + absolute % 10);
  return at;
}

}  // namespace stellix
