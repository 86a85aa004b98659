#include "formula/FormulaEvaluator.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "text/NumberMargin.h"
#include "text/NumberText.h"

namespace stellix {

namespace {

using Word = TokenStore::Word;

constexpr Word OperatorWord(std::string_view op) { return TokenStore::InlineWord(FormulaToken::kOperator, op); }

constexpr Word kOpen = OperatorWord("(");
constexpr Word kClose = OperatorWord(")");
constexpr Word kMinus = OperatorWord("-");
constexpr Word kNot = OperatorWord("!");
constexpr Word kAssign = OperatorWord("=");

constexpr Word kLevel5[] = {OperatorWord("*"), OperatorWord("/"), OperatorWord("\\"), OperatorWord("%")};
constexpr Word kLevel6[] = {OperatorWord("+")};
constexpr Word kLevel7[] = {OperatorWord("$")};
constexpr Word kLevel8[] = {OperatorWord("=="), OperatorWord("!="), OperatorWord("<"), OperatorWord(">"),
                            OperatorWord("<="), OperatorWord(">="), OperatorWord("?=")};
constexpr Word kLevel9[] = {OperatorWord("&&"), OperatorWord("||")};

bool IsLevelOperator(const TokenStore& tokens, std::size_t i, int level) {
  auto any = [&](const auto& words) {
    for (Word w : words)
      if (tokens.Is(i, w)) return true;
    return false;
  };
  switch (level) {
    case 5:
      return any(kLevel5);
    case 6:
      return any(kLevel6);
    case 7:
      return any(kLevel7);
    case 8:
      return any(kLevel8);
    case 9:
      return any(kLevel9);
    default:
      return false;
  }
}

bool IsOpener(const TokenStore& tokens, std::size_t i) {
  return tokens.kind(i) == FormulaToken::kFunction || tokens.Is(i, kOpen);
}

// Moves tokens[from] to tokens[to] (to <= from) unless they are the same.
void MoveDown(TokenStore& tokens, std::size_t from, std::size_t to) {
  if (from != to) tokens.Move(from, to);
}

}  // namespace

FormulaEvaluator::FormulaEvaluator() { result_.kind = FormulaToken::kValue; }

std::string FormulaEvaluator::GetParameter(int n) {
  if (n < 1 || n > ParameterCount()) {
    error_.assign(kParameterError);
    return {};
  }
  const auto at = static_cast<std::size_t>(n - 1);
  return std::string(callArguments_ != nullptr ? callArguments_->text(firstArgument_ + at) : parameters_.text(at));
}

void FormulaEvaluator::CallExtension(std::string& /*name*/) {}

std::string FormulaEvaluator::Evaluate(std::string_view formula) {
  TokenStore tokens;
  TokeniseFormula(formula, tokens);
  return EvaluateTokens(tokens);
}

std::string FormulaEvaluator::ErrorText(std::string_view text, bool set) {
  if (set) error_.assign(text);
  return error_;
}

std::string FormulaEvaluator::ClearOperation() {
  parameters_.Clear();
  callArguments_ = nullptr;
  result_.text.clear();
  return {};
}

void FormulaEvaluator::AddParameter(const FormulaToken& token) {
  if (callArguments_ != nullptr) {
    // Added to a call's arguments: they become copies first.
    for (std::size_t k = 0; k < argumentCount_; ++k) parameters_.PushCopy(*callArguments_, firstArgument_ + k);
    callArguments_ = nullptr;
  }
  parameters_.PushBack(token.kind, token.text);
}

void FormulaEvaluator::ApplyOne(std::string_view name, const TokenStore& tokens, std::size_t operand) {
  ClearOperation();
  parameters_.PushCopy(tokens, operand);
  std::string op(name);
  ApplyOperator(op);
}

void FormulaEvaluator::ApplyTwo(std::string_view name, const TokenStore& tokens, std::size_t left, std::size_t right) {
  ClearOperation();
  parameters_.PushCopy(tokens, left);
  parameters_.PushCopy(tokens, right);
  std::string op(name);
  ApplyOperator(op);
}

void FormulaEvaluator::ApplyNamed(std::string_view name) {
  ClearOperation();
  std::string op(name);
  ApplyOperator(op);
}

void FormulaEvaluator::ApplyOperator(std::string& name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const std::string& op = name;
  auto number = [this](int n) { return ReadNumber(GetParameter(n)); };
  auto truth = [this](bool value) { result_.text.assign(1, value ? '1' : '0'); };

  if (op == "*") {
    const double x = number(1), y = number(2);
    SetResult(WriteNumber(x * y));
  } else if (op == "/" || op == "\\" || op == "%") {
    const double y = number(2);
    if (IsZeroWithinMargin(y)) return;  // guarded: the result stays empty
    const double x = number(1);
    double value = op == "/" ? x / y : op == "\\" ? std::trunc(x / y) : std::fmod(x, y);
    SetResult(WriteNumber(value));
  } else if (op == "+") {
    const double x = number(1), y = number(2);
    SetResult(WriteNumber(x + y));
  } else if (op == "-") {
    const double x = number(1), y = number(2);
    SetResult(WriteNumber(x - y));
  } else if (op == "!-") {
    SetResult(WriteNumber(-number(1)));
  } else if (op == "$") {
    std::string a = GetParameter(1);
    SetResult(a + GetParameter(2));
  } else if (op == "==" || op == "!=") {
    const bool equal = GetParameter(1) == GetParameter(2);
    truth(op == "==" ? equal : !equal);
  } else if (op == "<") {
    const double x = number(1), y = number(2);
    truth(FallsShortByMargin(x, y));
  } else if (op == ">") {
    const double x = number(1), y = number(2);
    truth(ExceedsByMargin(x, y));
  } else if (op == "<=") {
    const double x = number(1), y = number(2);
    truth(AtMostWithinMargin(x, y));
  } else if (op == ">=") {
    const double x = number(1), y = number(2);
    truth(AtLeastWithinMargin(x, y));
  } else if (op == "?=") {
    const std::string a = GetParameter(1), b = GetParameter(2);
    truth(a.compare(0, b.size(), b) == 0 && a.size() >= b.size());
  } else if (op == "&&") {
    const std::string a = GetParameter(1), b = GetParameter(2);
    truth(a == "1" && b == "1");
  } else if (op == "||") {
    const std::string a = GetParameter(1), b = GetParameter(2);
    truth(a == "1" || b == "1");
  } else if (op == "!") {
    truth(GetParameter(1) == "0");
  } else {
    CallExtension(name);
  }
}

// Reduces the token list one innermost group per cycle, in place. The list
// is held as a head (tokens [0, head), up to the current group's end) and a
// tail (tokens [tail, size), not yet looked at) with a gap between them:
// reducing a group only shrinks the head, so the head never reaches the tail
// and no token is copied to a second list. Tokens before the current group
// never change during a cycle, and the stack of opening brackets seen in the
// head stays valid. Each pass over a group streams it from left to right,
// which gives exactly the left-to-right rewriting of the list.
std::string FormulaEvaluator::EvaluateTokens(TokenStore& list) {
  error_.clear();
  std::size_t head = 0, tail = 0;
  // Head positions of "(" and function names, sized once: a formula of
  // nested calls is mostly openers. Positions take 4 bytes, so a list of
  // more tokens than that counts is refused.
  std::vector<std::uint32_t> openers;
  if (list.size() > std::numeric_limits<std::uint32_t>::max()) {
    error_.assign(kExpressionError);
  } else {
    std::size_t openerCount = 0;
    for (std::size_t j = 0; j < list.size(); ++j) openerCount += IsOpener(list, j) ? 1 : 0;
    openers.reserve(openerCount);
  }

  auto finish = [&](std::string value) {
    for (std::size_t from = tail; from < list.size(); ++from) MoveDown(list, from, head++);
    list.Resize(head);
    return value;
  };

  std::size_t previous = 0;
  for (;;) {
    // A text that would have passed the arena's offsets was stored empty:
    // the formula is refused rather than valued wrongly.
    if (list.overflowed()) error_.assign(kExpressionError);
    if (!error_.empty()) return finish({});
    const std::size_t n = head + (list.size() - tail);
    if (n == previous || n == 0) {
      // No progress, or nothing left to reduce: the formula cannot be reduced.
      error_.assign(kExpressionError);
      return finish({});
    }
    previous = n;
    list.CompactIfWasteful(head, tail);

    // The innermost group: from the last opener to the first ")".
    while (!openers.empty() && (openers.back() >= head || !IsOpener(list, openers.back()))) openers.pop_back();
    if (head == 0 || !list.Is(head - 1, kClose)) {
      while (tail < list.size()) {
        MoveDown(list, tail++, head++);
        if (IsOpener(list, head - 1)) {
          openers.push_back(static_cast<std::uint32_t>(head - 1));
        } else if (list.Is(head - 1, kClose)) {
          break;
        }
      }
    }
    const std::size_t end = head;  // the group's end (exclusive)
    const std::size_t start = openers.empty() ? 0 : openers.back();
    if (!openers.empty() && !list.Is(head - 1, kClose)) {
      // A bracket that is never closed: closing the group would delete a
      // token that is no closing bracket and could leave a bare "(" as the
      // value, so the formula is an expression error.
      error_.assign(kExpressionError);
      return finish({});
    }

    for (std::size_t j = start; j < end; ++j) {
      if (list.kind(j) == FormulaToken::kName) {
        ApplyNamed(list.text(j));
        list.Replace(j, result_.kind, result_.text);
      }
    }
    if (end == 1) return finish(list.overflowed() ? std::string() : std::string(list.text(0)));
    if (end == 3 && list.Is(1, kAssign)) {
      ApplyTwo("=", list, 0, 2);
      return finish(result_.text);
    }
    head = ReduceGroup(list, start, end);
  }
}

std::size_t FormulaEvaluator::ReduceGroup(TokenStore& tokens, std::size_t start, std::size_t end) {
  bool hasMinus = false, hasNot = false;
  bool hasLevel[10] = {};
  for (std::size_t j = start; j < end; ++j) {
    if (tokens.kind(j) != FormulaToken::kOperator) continue;
    hasMinus = hasMinus || tokens.Is(j, kMinus);
    hasNot = hasNot || tokens.Is(j, kNot);
    for (int level = 5; level <= 9; ++level) hasLevel[level] = hasLevel[level] || IsLevelOperator(tokens, j, level);
  }
  // Every pass below writes at or before the token it reads, so the group is
  // rewritten in place: [start, out) is the rewritten part, [i, end) the rest.

  // Prefix minus: "-" before a value becomes the negated value, with a "+"
  // in front of it when a value precedes it.
  if (hasMinus) {
    std::size_t out = start, i = start;
    while (i + 1 < end) {
      if (tokens.Is(i, kMinus) && tokens.kind(i + 1) == FormulaToken::kValue) {
        ApplyOne("!-", tokens, i + 1);
        if (out > start && tokens.kind(out - 1) == FormulaToken::kValue) {
          tokens.Put(out++, FormulaToken::kOperator, "+");
          hasLevel[6] = true;
        }
        tokens.Put(out++, result_.kind, result_.text);
        i += 2;
      } else {
        MoveDown(tokens, i++, out++);
      }
    }
    while (i < end) MoveDown(tokens, i++, out++);
    end = out;
  }

  // Prefix not: applies to whatever token follows it.
  if (hasNot) {
    std::size_t out = start, i = start;
    while (i + 1 < end) {
      if (tokens.Is(i, kNot)) {
        ApplyOne("!", tokens, i + 1);
        tokens.Put(out++, result_.kind, result_.text);
        i += 2;
      } else {
        MoveDown(tokens, i++, out++);
      }
    }
    while (i < end) MoveDown(tokens, i++, out++);
    end = out;
  }

  // Binary levels, each one left-to-right pass; an operator at the first or
  // last position of the group is never applied. "$" joins its operands in
  // the entry of the longer one where it stands (the right operand is
  // consumed), so a chain of joins nested either way stays linear.
  for (int level = 5; level <= 9; ++level) {
    if (!hasLevel[level] || end - start < 3) continue;
    std::size_t out = start + 1, i = start + 1;
    while (i + 1 < end) {
      if (IsLevelOperator(tokens, i, level)) {
        if (level == 7) {
          tokens.JoinInto(out - 1, i + 1);  // the right operand is consumed
        } else {
          ApplyTwo(tokens.text(i), tokens, out - 1, i + 1);
          tokens.Replace(out - 1, result_.kind, result_.text);
        }
        i += 2;
      } else {
        MoveDown(tokens, i++, out++);
      }
    }
    while (i < end) MoveDown(tokens, i++, out++);
    end = out;
  }

  // Close the group.
  if (end > start && tokens.Is(start, kOpen)) {
    --end;  // the closing bracket
    if (end > start) {
      for (std::size_t j = start + 1; j < end; ++j) MoveDown(tokens, j, j - 1);
      --end;
    }
  } else if (end > start && tokens.kind(start) == FormulaToken::kFunction) {
    ClearOperation();
    // The arguments (every token but the commas and the closing bracket)
    // gathered after the name, where the operator reads them.
    std::size_t count = 0;
    for (std::size_t j = start + 1; j < end; ++j)
      if (tokens.kind(j) != FormulaToken::kOperator) MoveDown(tokens, j, start + 1 + count++);
    callArguments_ = &tokens;
    firstArgument_ = start + 1;
    argumentCount_ = count;
    std::string name(tokens.text(start));
    ApplyOperator(name);
    callArguments_ = nullptr;  // the arguments are consumed below
    tokens.Replace(start, result_.kind, result_.text);
    end = start + 1;
  }
  return end;
}

}  // namespace stellix
