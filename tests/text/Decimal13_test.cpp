// The integer-arithmetic 13-digit rounding must agree with the standard
// library's formatter and reader on every value it accepts.
#include "text/Decimal13.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>

#include "text/NumberText.h"

namespace stellix {
namespace {

void ExpectAgrees(double value) {
  Decimal13 decimal;
  if (!RoundTo13Digits(value, decimal)) return;
  char fast[kNumberBufferSize], reference[kNumberBufferSize];
  const std::string a(fast, FormatDecimal13(fast, decimal));
  const std::string b(reference, FormatNumberWithToChars(reference, value));
  ASSERT_EQ(a, b) << std::hexfloat << value;
  ASSERT_EQ(std::bit_cast<std::uint64_t>(Decimal13ToDouble(decimal)), std::bit_cast<std::uint64_t>(ReadNumber(b))) << b;
}

TEST(Decimal13, AgreesWithTheStandardFormatter) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> exponent(-300.5, 300.5);
  for (int i = 0; i < 200000; ++i) {
    ExpectAgrees(std::pow(10.0, exponent(random)) * (i % 2 ? 1 : -1));
    const double x = static_cast<double>(random() % 100000000000000000ULL);
    const double y = static_cast<double>(1 + random() % 100000ULL);
    ExpectAgrees(x / y);
    ExpectAgrees(x * y);
    ExpectAgrees(static_cast<double>(random() >> (random() % 64)));
    ExpectAgrees(x * y * y * y * x);
    ExpectAgrees(x / y / y / y / x);
  }
  // Ties at the 14th digit round half to even; powers of ten and carries.
  for (double v : {1234567890123.5, 1234567890122.5, 0.5, 2.5, 1e13, 1e-5, 1e-4, 9.9999999999999e12, 99999999999999.5,
                   1e-10, 1e35 * 0.99999, 123456789012345678.0, 0.1 + 0.2, 1.0 / 3, 2.0 / 3})
    ExpectAgrees(v);
  Decimal13 decimal;
  EXPECT_FALSE(RoundTo13Digits(0.0, decimal));
  EXPECT_FALSE(RoundTo13Digits(1e305, decimal));
  EXPECT_FALSE(RoundTo13Digits(INFINITY, decimal));
}

// Values at and beside a tie of the 14th digit, in every scale the exact
// integer path covers: the quick rounding must leave each one to the exact
// path or decide it as the formatter does.
TEST(Decimal13, DecidesNearTiesAsTheFormatterDoes) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t digits = 1000000000000ULL + random() % 9000000000000ULL;
    const double tie = static_cast<double>(digits * 10 + 5);  // 14 digits, exact
    const double scale = std::pow(10.0, static_cast<int>(random() % 40) - 20);
    for (double v : {tie, tie * scale, tie / scale})
      for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, INFINITY)}) ExpectAgrees(w);
  }
}

}  // namespace
}  // namespace stellix
