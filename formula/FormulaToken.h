#pragma once
// The token of a formula and the evaluator's error texts, shared by the
// tokeniser, the layout and the reducer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stellix {

struct FormulaToken {
  enum Kind : std::uint8_t { kValue = 1, kOperator = 2, kName = 3, kFunction = 4 };
  std::uint8_t kind = kValue;
  std::string text;

  bool IsOperator(std::string_view op) const { return kind == kOperator && text == op; }
  friend bool operator==(const FormulaToken&, const FormulaToken&) = default;
};

using TokenList = std::vector<FormulaToken>;

inline constexpr std::string_view kExpressionError = "#967,表达式错误";
inline constexpr std::string_view kParameterError = "#326,参数号越界";

}  // namespace stellix
