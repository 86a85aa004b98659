#pragma once
// FormulaEvaluator: turns a formula text into a value text. Every value is a
// text; numbers are read and written back as text by every operator, so each
// intermediate result is rounded to 13 significant digits.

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

class FormulaEvaluator {
 public:
  FormulaEvaluator();

  std::string GetParameter(int n);
  int ParameterCount() const { return static_cast<int>(parameters_.size()); }
  void SetResult(std::string_view text) { result_.text.assign(text); }
  // Extension point for names, function calls, "=" and unknown operators:
  // adds nothing in this program, so the result stays empty.
  virtual void CallExtension(std::string& name);
  std::string Evaluate(std::string& formula);
  std::string Format(std::string& formula);
  std::string ErrorText(std::string& text, bool set);
  static std::string DumpTokens(const TokenList& list);
  // Removes leading blanks and turns curly quotes into ASCII quotes in the
  // caller's variable; then removes blanks and tabs outside quotes, turns
  // full-width forms into ASCII and "。" into ".". With layout, the result
  // is laid out for display by FormatTokens.
  std::string Normalise(std::string& formula, bool layout);
  std::string FormatTokens(std::string& formula);
  static bool IsNotPlainNumber(std::string_view text);
  void Tokenise(std::string& formula, TokenList& list);
  std::string EvaluateTokens(TokenList& list);
  std::string ClearOperation();
  const FormulaToken& AddParameter(const FormulaToken& token);
  virtual void ApplyOperator(std::string& name);

  const std::string& error() const { return error_; }
  // The value of the operator just applied (kind 1).
  const FormulaToken& result() const { return result_; }

  virtual ~FormulaEvaluator() = default;
  FormulaEvaluator(const FormulaEvaluator&) = default;
  FormulaEvaluator& operator=(const FormulaEvaluator&) = default;

 private:
  void ApplyNamed(std::string_view name);
  void ApplyOne(std::string_view name, const FormulaToken& operand);
  void ApplyTwo(std::string_view name, const FormulaToken& left, const FormulaToken& right);

  FormulaToken plus_;
  std::string error_;
  TokenList parameters_;
  FormulaToken result_;
};

}  // namespace stellix
