/*
 * Reads decimal text the way atof does and writes numbers in "%.13g" form with a signed exponent
 * of at least three digits. ReadNumber finds the longest valid prefix itself and hands only that
 * prefix to from_chars. FormatNumber tries the integer-arithmetic 13-digit rounding of Decimal13
 * first and falls back to to_chars. RoundTripNumber gives the value a number's written text reads
 * back as, without writing the text whenever Decimal13 can decide it.
 */
#include "text/NumberText.h"

#include "text/AsciiDigit.h"
#include "text/Decimal13.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace stellix {

namespace {

// Space plus '\t' through '\r' (tab, newline, vertical tab, form feed, carriage return), the white
// space of the C locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

double ReadNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  while (i < n && IsAsciiDigit(text[i])) ++i, ++digits;
  // A full stop counts only when a digit stands on at least one side of it: "5." and ".5" keep it,
  // while a lone "." leaves digits at 0 and reads 0.
  if (i < n && text[i] == '.') {
    std::size_t j = i + 1;
    std::size_t fraction = 0;
    while (j < n && IsAsciiDigit(text[j])) ++j, ++fraction;
    if (digits + fraction > 0) {
      digits += fraction;
      i = j;
    }
  }
  // A sign with no digits after it ("-", "+.") reads as plain 0.0.
  if (digits == 0) return 0.0;
  bool hugeExponent = false;
  // An exponent is taken only when at least one digit follows it, so "1e" and "1e+" stop before
  // the 'e' and read 1.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    const std::size_t exponentStart = j;
    while (j < n && IsAsciiDigit(text[j])) ++j;
    if (j > exponentStart) {
      hugeExponent = !negativeExponent;
      i = j;
    }
  }
  const char* first = text.data() + mantissaStart;
  const char* last = text.data() + i;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // from_chars reports out of range both for overflow and for underflow, so the written exponent's
  // sign decides which: "1e999" gives infinity and "1e-999" gives 0.
  if (ec == std::errc::result_out_of_range) {
    // Past the range of double: atof gives HUGE_VAL or (a value rounding to) 0.
    bool allZero = true;
    for (const char* p = first; p < last && *p != 'e' && *p != 'E'; ++p)
      if (IsAsciiDigit(*p) && *p != '0') allZero = false;
    value = (hugeExponent && !allZero) ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || ptr != last) {
    value = 0.0;  // cannot happen for the prefix validated above
  }
  // The sign is applied last, so "-1e999" gives negative infinity.
  return negative ? -value : value;
}

std::size_t FormatNumberWithToChars(char* buffer, double value) {
  char raw[kNumberBufferSize];
  auto [end, ec] = std::to_chars(raw, raw + sizeof raw, value, std::chars_format::general, 13);
  if (ec != std::errc()) return 0;
  const std::size_t length = static_cast<std::size_t>(end - raw);
  // The exponent is written with at least three digits: e+13 -> e+013.
  const char* exponent = static_cast<const char*>(std::memchr(raw, 'e', length));
  if (exponent == nullptr) {
    std::memcpy(buffer, raw, length);
    return length;
  }
  // to_chars writes "1e+13" for 10^13; the digits start two bytes after the 'e', past its sign,
  // and two digits get one '0' in front, giving "1e+013".
  const char* digits = exponent + 2;  // past the sign
  const std::size_t head = static_cast<std::size_t>(digits - raw);
  const std::size_t count = static_cast<std::size_t>(end - digits);
  std::memcpy(buffer, raw, head);
  std::size_t at = head;
  for (std::size_t pad = count; pad < 3; ++pad) buffer[at++] = '0';
  std::memcpy(buffer + at, digits, count);
  return at + count;
}

std::size_t FormatNumber(char* buffer, double value) {
  Decimal13 decimal;
  if (RoundTo13Digits(value, decimal)) return FormatDecimal13(buffer, decimal);
  return FormatNumberWithToChars(buffer, value);
}

// Small whole numbers come back unchanged, and a decided Decimal13 is converted the way reading
// its text would convert it; only the remaining cases are written out and read back.
double RoundTripNumber(double value) {
  if (IsSmallWholeNumber(value)) return value;  // written exactly
  Decimal13 decimal;
  if (RoundTo13Digits(value, decimal)) return Decimal13ToDouble(decimal);
  char buffer[kNumberBufferSize];
  return ReadNumber(std::string_view(buffer, FormatNumberWithToChars(buffer, value)));
}

std::size_t AppendNumber(std::string& out, double value) {
  char buffer[kNumberBufferSize];
  const std::size_t length = FormatNumber(buffer, value);
  out.append(buffer, length);
  return length;
}

std::string FigureText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

std::string WriteNumber(double value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

// Truncation drops the fraction toward zero before clamping: "3.9" gives 3, "-2.5" gives -2, and
// "1e10" saturates at the largest int.
int ReadWholeNumber(std::string_view text) {
  double value = std::trunc(ReadNumber(text));
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace stellix
