#include "formula/FormulaEvaluator.h"

#include <cmath>
#include <utility>

#include "text/NumberMargin.h"
#include "text/NumberText.h"

namespace stellix {

namespace {

bool IsLevelOperator(const FormulaToken& t, int level) {
  if (t.kind != FormulaToken::kOperator) return false;
  const std::string& s = t.text;
  switch (level) {
    case 5: return s == "*" || s == "/" || s == "\\" || s == "%";
    case 6: return s == "+";
    case 7: return s == "$";
    case 8: return s == "==" || s == "!=" || s == "<" || s == ">" || s == "<=" || s == ">=" || s == "?=";
    case 9: return s == "&&" || s == "||";
    default: return false;
  }
}

bool IsOpener(const FormulaToken& t) {
  return t.kind == FormulaToken::kFunction || t.IsOperator("(");
}

// Moves tokens[from] to tokens[to] (to <= from) unless they are the same.
void MoveDown(TokenList& tokens, std::size_t from, std::size_t to) {
  if (from != to) tokens[to] = std::move(tokens[from]);
}

}  // namespace

FormulaEvaluator::FormulaEvaluator() {
  plus_.kind = FormulaToken::kOperator;
  plus_.text = "+";
  result_.kind = FormulaToken::kValue;
}

std::string FormulaEvaluator::GetParameter(int n) {
  if (n < 1 || n > ParameterCount()) {
    error_.assign(kParameterError);
    return {};
  }
  return parameters_[static_cast<std::size_t>(n - 1)].text;
}

void FormulaEvaluator::CallExtension(std::string& /*name*/) {}

std::string FormulaEvaluator::Evaluate(std::string_view formula) {
  TokenList list;
  TokeniseFormula(formula, list);
  return EvaluateTokens(list);
}

std::string FormulaEvaluator::ErrorText(std::string_view text, bool set) {
  if (set) error_.assign(text);
  return error_;
}

std::string FormulaEvaluator::ClearOperation() {
  parameters_.clear();
  result_.text.clear();
  return {};
}

const FormulaToken& FormulaEvaluator::AddParameter(const FormulaToken& token) {
  parameters_.push_back(token);
  return parameters_.back();
}

void FormulaEvaluator::ApplyOne(std::string_view name, const FormulaToken& operand) {
  ClearOperation();
  AddParameter(operand);
  std::string op(name);
  ApplyOperator(op);
}

void FormulaEvaluator::ApplyTwo(std::string_view name, const FormulaToken& left, const FormulaToken& right) {
  ClearOperation();
  AddParameter(left);
  AddParameter(right);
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
std::string FormulaEvaluator::EvaluateTokens(TokenList& list) {
  error_.clear();
  std::size_t head = 0, tail = 0;
  std::vector<std::size_t> openers;  // head positions of "(" and function names

  auto finish = [&](std::string value) {
    for (std::size_t from = tail; from < list.size(); ++from) MoveDown(list, from, head++);
    list.resize(head);
    return value;
  };

  std::size_t previous = 0;
  for (;;) {
    if (!error_.empty()) return finish({});
    const std::size_t n = head + (list.size() - tail);
    if (n == previous || n == 0) {
      // No progress, or nothing left to reduce: the formula cannot be reduced.
      error_.assign(kExpressionError);
      return finish({});
    }
    previous = n;

    // The innermost group: from the last opener to the first ")".
    while (!openers.empty() && (openers.back() >= head || !IsOpener(list[openers.back()]))) openers.pop_back();
    if (head == 0 || !list[head - 1].IsOperator(")")) {
      while (tail < list.size()) {
        MoveDown(list, tail++, head++);
        const FormulaToken& t = list[head - 1];
        if (IsOpener(t)) {
          openers.push_back(head - 1);
        } else if (t.IsOperator(")")) {
          break;
        }
      }
    }
    const std::size_t end = head;  // the group's end (exclusive)
    const std::size_t start = openers.empty() ? 0 : openers.back();
    if (!openers.empty() && !list[head - 1].IsOperator(")")) {
      // A bracket that is never closed: closing the group would delete a
      // token that is no closing bracket and could leave a bare "(" as the
      // value, so the formula is an expression error.
      error_.assign(kExpressionError);
      return finish({});
    }

    for (std::size_t j = start; j < end; ++j) {
      if (list[j].kind == FormulaToken::kName) {
        ApplyNamed(list[j].text);
        list[j] = result_;
      }
    }
    if (end == 1) return finish(list[0].text);
    if (end == 3 && list[1].IsOperator("=")) {
      ApplyTwo("=", list[0], list[2]);
      return finish(result_.text);
    }
    head = ReduceGroup(list, start, end);
  }
}

std::size_t FormulaEvaluator::ReduceGroup(TokenList& tokens, std::size_t start, std::size_t end) {
  bool hasMinus = false, hasNot = false;
  bool hasLevel[10] = {};
  for (std::size_t j = start; j < end; ++j) {
    const FormulaToken& t = tokens[j];
    if (t.kind != FormulaToken::kOperator) continue;
    hasMinus = hasMinus || t.text == "-";
    hasNot = hasNot || t.text == "!";
    for (int level = 5; level <= 9; ++level) hasLevel[level] = hasLevel[level] || IsLevelOperator(t, level);
  }
  // Every pass below writes at or before the token it reads, so the group is
  // rewritten in place: [start, out) is the rewritten part, [i, end) the rest.

  // Prefix minus: "-" before a value becomes the negated value, with a "+"
  // in front of it when a value precedes it.
  if (hasMinus) {
    std::size_t out = start, i = start;
    while (i + 1 < end) {
      if (tokens[i].IsOperator("-") && tokens[i + 1].kind == FormulaToken::kValue) {
        ApplyOne("!-", tokens[i + 1]);
        if (out > start && tokens[out - 1].kind == FormulaToken::kValue) {
          tokens[out++] = plus_;
          hasLevel[6] = true;
        }
        tokens[out++] = result_;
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
      if (tokens[i].IsOperator("!")) {
        ApplyOne("!", tokens[i + 1]);
        tokens[out++] = result_;
        i += 2;
      } else {
        MoveDown(tokens, i++, out++);
      }
    }
    while (i < end) MoveDown(tokens, i++, out++);
    end = out;
  }

  // Binary levels, each one left-to-right pass; an operator at the first or
  // last position of the group is never applied. "$" joins its right operand
  // onto the left one where it stands, so a chain of joins stays linear.
  for (int level = 5; level <= 9; ++level) {
    if (!hasLevel[level] || end - start < 3) continue;
    std::size_t out = start + 1, i = start + 1;
    while (i + 1 < end) {
      if (IsLevelOperator(tokens[i], level)) {
        FormulaToken& left = tokens[out - 1];
        if (level == 7) {
          left.kind = FormulaToken::kValue;
          left.text += tokens[i + 1].text;
        } else {
          ApplyTwo(tokens[i].text, left, tokens[i + 1]);
          left = result_;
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
  if (end > start && tokens[start].IsOperator("(")) {
    --end;  // the closing bracket
    if (end > start) {
      for (std::size_t j = start + 1; j < end; ++j) MoveDown(tokens, j, j - 1);
      --end;
    }
  } else if (end > start && tokens[start].kind == FormulaToken::kFunction) {
    ClearOperation();
    for (std::size_t j = start + 1; j < end; ++j)
      if (tokens[j].kind != FormulaToken::kOperator) AddParameter(tokens[j]);
    std::string name = tokens[start].text;
    ApplyOperator(name);
    tokens[start] = result_;
    end = start + 1;
  }
  return end;
}

}  // namespace stellix
