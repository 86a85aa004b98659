#pragma once
// Number reading and writing shared by the formula engine and every number
// the user types into the program.

#include <string>
#include <string_view>

namespace stellix {

// Reads a text the way the C library's atof reads decimal text: leading
// white space is skipped, then the longest prefix forming a decimal number
// (sign, digits, full stop and digits, exponent) gives the value; anything
// else, including the empty text, reads 0. Unlike atof it never reads
// hexadecimal, "inf" or "nan" ("0x10" reads 0).
double ReadNumber(std::string_view text);

// Writes a number as "%.13g" does, with the exponent always signed and at
// least three digits long: 1e+013, 1e-005, 0.3333333333333, -3.
std::string WriteNumber(double value);
// The same, appending to out; returns the number of bytes appended.
std::size_t AppendNumber(std::string& out, double value);
// The same, into a buffer of at least kNumberBufferSize bytes; returns the
// length written. Never allocates.
inline constexpr std::size_t kNumberBufferSize = 40;
std::size_t FormatNumber(char* buffer, double value);
// The same through the standard library's general formatter alone (the
// reference the fast integer-arithmetic path is checked against).
std::size_t FormatNumberWithToChars(char* buffer, double value);

// The value a number has once written with WriteNumber and read back with
// ReadNumber: every computed result of a formula passes through its text.
double RoundTripNumber(double value);

// A figure as the pages, the CSV exports and the CLI write it: "%.6g"
// (40.8163, 0.000123457, 100).
std::string FigureText(double value);

// Reads a typed text as a whole number, fraction dropped toward zero; the
// result saturates at the limits of int.
int ReadWholeNumber(std::string_view text);

}  // namespace stellix
