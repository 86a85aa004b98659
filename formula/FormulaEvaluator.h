#pragma once
// FormulaEvaluator: turns a formula text into a value text. Every value is a
// text; numbers are read and written back as text by every operator, so each
// intermediate result is rounded to 13 significant digits.
//
// Reading the text (cleaning, tokens) is in FormulaText.h, showing it in
// FormulaLayout.h; this class reduces the tokens to a value. No member
// changes the caller's text.

#include <string>
#include <string_view>

#include "formula/FormulaLayout.h"
#include "formula/FormulaText.h"
#include "formula/FormulaToken.h"
#include "formula/TokenStore.h"

namespace stellix {

class FormulaEvaluator {
 public:
  FormulaEvaluator();

  std::string GetParameter(int n);
  int ParameterCount() const {
    return static_cast<int>(callArguments_ != nullptr ? argumentCount_ : parameters_.size());
  }
  void SetResult(std::string_view text) { result_.text.assign(text); }
  // Extension point for names, function calls, "=" and unknown operators:
  // adds nothing in this program, so the result stays empty.
  virtual void CallExtension(std::string& name);
  // The value text of the formula; error() holds the error text or "".
  std::string Evaluate(std::string_view formula);
  // The formula laid out for display (LayOutFormula).
  std::string Format(std::string_view formula) { return LayOutFormula(formula); }
  std::string ErrorText(std::string_view text, bool set);
  static std::string DumpTokens(const TokenList& list) { return stellix::DumpTokens(list); }
  // The cleaned formula (NormaliseFormula), laid out for display with layout.
  std::string Normalise(std::string_view formula, bool layout) {
    return layout ? LayOutFormula(formula) : NormaliseFormula(formula);
  }
  static bool IsNotPlainNumber(std::string_view text) { return stellix::IsNotPlainNumber(text); }
  void Tokenise(std::string_view formula, TokenList& list) { TokeniseFormula(formula, list); }
  void Tokenise(std::string_view formula, TokenStore& store) { TokeniseFormula(formula, store); }
  // Reduces the tokens to a value; tokens keeps what was left unreduced. A
  // store whose arena passed its limit is an expression error.
  std::string EvaluateTokens(TokenStore& tokens);
  std::string ClearOperation();
  void AddParameter(const FormulaToken& token);
  virtual void ApplyOperator(std::string& name);

  const std::string& error() const { return error_; }
  // The value of the operator just applied (kind 1).
  const FormulaToken& result() const { return result_; }

  virtual ~FormulaEvaluator() = default;
  FormulaEvaluator(const FormulaEvaluator&) = default;
  FormulaEvaluator& operator=(const FormulaEvaluator&) = default;

 private:
  void ApplyNamed(std::string_view name);
  void ApplyOne(std::string_view name, const TokenStore& tokens, std::size_t operand);
  void ApplyTwo(std::string_view name, const TokenStore& tokens, std::size_t left, std::size_t right);
  // Reduces tokens[start, end) (one group) in place; returns its new end.
  std::size_t ReduceGroup(TokenStore& tokens, std::size_t start, std::size_t end);

  std::string error_;
  // The operands of the operator being applied; only their texts are read.
  // During a function call they are its arguments where they stand in the
  // token list (callArguments_), not copies: a call may have millions.
  TokenStore parameters_;
  const TokenStore* callArguments_ = nullptr;
  std::size_t firstArgument_ = 0;
  std::size_t argumentCount_ = 0;
  FormulaToken result_;
};

}  // namespace stellix
