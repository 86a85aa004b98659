#pragma once
// Reading a formula text: the cleaning every formula goes through before it is
// split, and the split into tokens. Each step reads the caller's text and
// returns a new one, in time linear in the text's length.

#include <string>
#include <string_view>

#include "formula/FormulaToken.h"
#include "formula/TokenStore.h"

namespace stellix {

// The formula with its leading blanks (ASCII and ideographic) removed and the
// curly quotes “ ” turned into ASCII quotes. The prediction mixes this text,
// not the typed one, into its key characters.
std::string StraightenFormula(std::string_view formula);

// The straightened formula with blanks and tabs removed outside quotes,
// full-width forms (U+FF01..U+FF5E) turned into ASCII and "。" into ".". An
// odd quote is closed unless it is the last byte.
std::string NormaliseFormula(std::string_view formula);

// Splits the normalised formula into tokens (list is replaced). A function
// name takes the place of the opening bracket that follows it; an empty
// formula gives one empty value.
void TokeniseFormula(std::string_view formula, TokenList& list);
// The same tokens into a compact store (replaced; its arena limit kept),
// sized once: a long formula's tokens are counted before they are stored.
void TokeniseFormula(std::string_view formula, TokenStore& store);

}  // namespace stellix
