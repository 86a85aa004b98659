#pragma once
// Showing a formula: the layout for display and the token dump.

#include <iosfwd>
#include <string>
#include <string_view>

#include "formula/FormulaToken.h"

namespace stellix {

// The formula laid out for display: a blank on each side of the binary
// operators, ", " after commas, function names followed by " (", values that
// are not plain numbers in quotes.
std::string LayOutFormula(std::string_view formula);

// "[position]kind= text   " for every token, positions from 1.
std::string DumpTokens(const TokenList& list);
// The same for the tokens of a formula, written to out as they are split,
// so a long formula needs no token list.
void WriteTokens(std::ostream& out, std::string_view formula);

// True unless the text is digits and stops with a digit at both ends.
bool IsNotPlainNumber(std::string_view text);

}  // namespace stellix
