#pragma once
// Showing a formula: the layout for display and the token dump.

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

// True unless the text is digits and stops with a digit at both ends.
bool IsNotPlainNumber(std::string_view text);

}  // namespace stellix
