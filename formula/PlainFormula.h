#pragma once
// Fast evaluation of plain formulas: runs of digits joined by + - * /, the
// shape every generated formula takes once its letters are replaced. It
// gives exactly the value text the full FormulaEvaluator gives for them
// (same operator order, every intermediate result rounded through its
// 13-digit text), without building token lists.

#include <string>
#include <string_view>

namespace stellix {

// True when the text is digit runs separated by single operators of + - * /,
// beginning and ending with a digit.
bool IsPlainFormula(std::string_view text);

// Evaluates a plain formula into value (cleared first). Returns false, with
// value unspecified, when the text is not plain or a result is not finite;
// the caller then uses the full evaluator.
bool EvaluatePlainFormula(std::string_view text, std::string& value);

}  // namespace stellix
