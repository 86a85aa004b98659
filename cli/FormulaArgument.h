#pragma once
// A formula given on the command line or in a batch line is read as the
// window's formula boxes read a typed one: blanks at its ends trimmed, a
// character nobody can see refused with its place named.

#include <string>
#include <string_view>

#include "cli/CommandRegistry.h"
#include "formula/TypedFormula.h"

namespace stellix::cli {

inline std::string FormulaArgument(std::string_view typed) {
  const TypedFormula read = ReadTypedFormula(typed);
  if (read.hidden) throw UsageError(HiddenCharacterText(*read.hidden));
  return read.formula;
}

}  // namespace stellix::cli
