#pragma once
// The one digit test of the program: an ASCII decimal digit. Formulas, number
// texts and draw texts only ever count '0' to '9' as digits, whatever the
// locale says.

namespace stellix {

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace stellix
