#include "formula/FormulaEvaluator.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "text/NumberText.h"

namespace stellix {

namespace {

constexpr double kTolerance = 1e-7;

bool IsOperatorChar(unsigned char c) {
  switch (c) {
    case '{': case '[': case '(': case '"': case ',': case ')': case ']': case '}':
    case '-': case '*': case '/': case '\\': case '%': case '+': case '$':
    case '>': case '.': case '<': case '=': case '!': case '?': case '|': case '&':
      return true;
    default:
      return false;
  }
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

char MapBracket(char c) {
  if (c == '[' || c == '{') return '(';
  if (c == ']' || c == '}') return ')';
  return c;
}

bool StartsWithAt(std::string_view text, std::size_t at, std::string_view what) {
  return text.size() - at >= what.size() && text.compare(at, what.size(), what) == 0;
}

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kLeftCurlyQuote = "\xE2\x80\x9C";     // “
constexpr std::string_view kRightCurlyQuote = "\xE2\x80\x9D";    // ”
constexpr std::string_view kIdeographicStop = "\xE3\x80\x82";    // 。

// A piece outside quotes: blanks and tabs removed, full-width forms
// (U+FF01..U+FF5E) turned into ASCII, "。" into ".".
void AppendCleanOutside(std::string& out, std::string_view piece) {
  for (std::size_t i = 0; i < piece.size();) {
    const unsigned char c = static_cast<unsigned char>(piece[i]);
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == 0xE3 && StartsWithAt(piece, i, kIdeographicSpace)) {
      i += 3;
    } else if (c == 0xE3 && StartsWithAt(piece, i, kIdeographicStop)) {
      out.push_back('.');
      i += 3;
    } else if (c == 0xEF && i + 2 < piece.size()) {
      const unsigned char b1 = static_cast<unsigned char>(piece[i + 1]);
      const unsigned char b2 = static_cast<unsigned char>(piece[i + 2]);
      if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
        out.push_back(static_cast<char>(b2 - 0x60));
        i += 3;
      } else if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
        out.push_back(static_cast<char>(b2 - 0x20));
        i += 3;
      } else {
        out.push_back(static_cast<char>(c));
        ++i;
      }
    } else {
      out.push_back(static_cast<char>(c));
      ++i;
    }
  }
}

void ReplaceAll(std::string& text, std::string_view what, char with) {
  std::size_t at = 0;
  while ((at = text.find(what, at)) != std::string::npos) {
    text.replace(at, what.size(), 1, with);
    ++at;
  }
}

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

std::string FormulaEvaluator::Evaluate(std::string& formula) {
  TokenList list;
  Tokenise(formula, list);
  return EvaluateTokens(list);
}

std::string FormulaEvaluator::Format(std::string& formula) { return Normalise(formula, true); }

std::string FormulaEvaluator::ErrorText(std::string& text, bool set) {
  if (set) error_ = text;
  return error_;
}

std::string FormulaEvaluator::DumpTokens(const TokenList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    out += '[';
    out += std::to_string(i + 1);
    out += ']';
    out += std::to_string(list[i].kind);
    out += "= ";
    out += list[i].text;
    out += "   ";
  }
  return out;
}

std::string FormulaEvaluator::Normalise(std::string& formula, bool layout) {
  std::size_t lead = 0;
  for (;;) {
    if (lead < formula.size() && formula[lead] == ' ') {
      ++lead;
    } else if (StartsWithAt(formula, lead, kIdeographicSpace)) {
      lead += kIdeographicSpace.size();
    } else {
      break;
    }
  }
  formula.erase(0, lead);
  ReplaceAll(formula, kLeftCurlyQuote, '"');
  ReplaceAll(formula, kRightCurlyQuote, '"');

  // Split at every ASCII quote: empty pieces kept, an empty remainder after
  // the last quote dropped; pieces alternate outside / inside quotes.
  std::string joined;
  joined.reserve(formula.size() + 2);
  const std::string_view text = formula;
  bool inside = false;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t quote = text.find('"', from);
    std::string_view piece = text.substr(from, quote == std::string_view::npos ? std::string_view::npos : quote - from);
    if (inside) {
      joined += '"';
      joined += piece;
      joined += '"';
    } else {
      AppendCleanOutside(joined, piece);
    }
    inside = !inside;
    if (quote == std::string_view::npos) break;
    from = quote + 1;
  }
  if (!layout) return joined;
  return FormatTokens(joined);
}

std::string FormulaEvaluator::FormatTokens(std::string& formula) {
  if (formula.empty()) return {};
  TokenList list;
  Tokenise(formula, list);
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const FormulaToken& t = list[i];
    switch (t.kind) {
      case FormulaToken::kFunction:
        out += t.text;
        out += " (";
        break;
      case FormulaToken::kOperator:
        if (t.text.size() == 1 && std::strchr("{[(.)]}", t.text[0]) != nullptr) {
          out += t.text;
        } else if (t.text == ",") {
          out += ", ";
        } else if (t.text == "-" && (i == 0 || list[i - 1].kind == FormulaToken::kOperator)) {
          out += '-';
        } else {
          out += ' ';
          out += t.text;
          out += ' ';
        }
        break;
      case FormulaToken::kValue:
        if (IsNotPlainNumber(t.text)) {
          out += '"';
          out += t.text;
          out += '"';
        } else {
          out += t.text;
        }
        break;
      default:
        out += t.text;
        break;
    }
  }
  return out;
}

bool FormulaEvaluator::IsNotPlainNumber(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return true;
  for (char c : text)
    if (c != '.' && !IsDigit(static_cast<unsigned char>(c))) return true;
  return false;
}

void FormulaEvaluator::Tokenise(std::string& formula, TokenList& list) {
  const std::string text = Normalise(formula, false);
  const std::size_t length = text.size();
  std::size_t i = 0;  // bytes consumed so far
  auto push = [&list](std::uint8_t kind, std::string s) { list.push_back(FormulaToken{kind, std::move(s)}); };
  while (i < length) {
    const char c = text[i++];
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"') {
      std::size_t close = text.find('"', i);
      if (close == std::string::npos) close = length;
      push(FormulaToken::kValue, text.substr(i, close - i));
      i = close < length ? close + 1 : length;
    } else if (IsDigit(u)) {
      std::size_t end = i;
      while (end < length) {
        const unsigned char b = static_cast<unsigned char>(text[end]);
        if (IsOperatorChar(b) && b != '.') break;
        ++end;
      }
      push(FormulaToken::kValue, text.substr(i - 1, end - (i - 1)));
      i = end;
    } else if (IsOperatorChar(u)) {
      char previous = MapBracket(c);
      push(FormulaToken::kOperator, std::string(1, previous));
      while (i < length) {
        const char b = text[i];
        if (!IsOperatorChar(static_cast<unsigned char>(b)) || b == '"') break;
        ++i;
        const char mapped = MapBracket(b);
        std::string& last = list.back().text;
        if (mapped == '=' && (previous == '>' || previous == '<' || previous == '=' || previous == '!' ||
                              previous == '?')) {
          last.assign(1, previous);
          last += '=';
        } else if (mapped == '|' && previous == '|') {
          last = "||";
        } else if (mapped == '&' && previous == '&') {
          last = "&&";
        } else if (mapped == ',' && (previous == ',' || previous == '(')) {
          push(FormulaToken::kValue, {});
          push(FormulaToken::kOperator, ",");
        } else if (mapped == ')' && previous == ',') {
          push(FormulaToken::kValue, {});
          push(FormulaToken::kOperator, ")");
        } else {
          push(FormulaToken::kOperator, std::string(1, mapped));
        }
        previous = mapped;
      }
    } else {
      std::size_t end = i;
      while (end < length && !IsOperatorChar(static_cast<unsigned char>(text[end]))) ++end;
      const bool call = end < length && (text[end] == '(' || text[end] == '[' || text[end] == '{');
      push(call ? FormulaToken::kFunction : FormulaToken::kName, text.substr(i - 1, end - (i - 1)));
      i = end;
    }
  }
  if (list.empty()) push(FormulaToken::kValue, {});
  // A function name swallows the opening bracket that follows it.
  for (std::size_t j = 0; j + 1 < list.size(); ++j)
    if (list[j].kind == FormulaToken::kFunction) list.erase(list.begin() + static_cast<std::ptrdiff_t>(j + 1));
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
    if (std::fabs(y) <= kTolerance) return;  // guarded: the result stays empty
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
    truth(x - y < -kTolerance);
  } else if (op == ">") {
    const double x = number(1), y = number(2);
    truth(x - y > kTolerance);
  } else if (op == "<=") {
    const double x = number(1), y = number(2);
    truth(x - y <= kTolerance);
  } else if (op == ">=") {
    const double x = number(1), y = number(2);
    truth(x - y >= -kTolerance);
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

// Reduces the token list one innermost group per cycle. The list is held as
// a head (tokens up to the current group's end, in order) and a tail (the
// rest, reversed), so that reducing a group only touches the group: tokens
// before it never change during a cycle, and the stack of opening brackets
// seen in the head stays valid. Each pass over a group streams it from left
// to right, which gives exactly the left-to-right rewriting of the list.
std::string FormulaEvaluator::EvaluateTokens(TokenList& list) {
  error_.clear();
  TokenList head;
  head.reserve(list.size());
  TokenList tail;
  tail.reserve(list.size());
  for (auto it = list.rbegin(); it != list.rend(); ++it) tail.push_back(std::move(*it));
  list.clear();
  std::vector<std::size_t> openers;  // 0-based head positions of "(" and function names
  TokenList group, out;

  auto finish = [&](std::string value) {
    list = std::move(head);
    for (auto it = tail.rbegin(); it != tail.rend(); ++it) list.push_back(std::move(*it));
    return value;
  };

  std::size_t previous = 0;
  for (;;) {
    if (!error_.empty()) return finish({});
    const std::size_t n = head.size() + tail.size();
    if (n == previous || n == 0) {
      // No progress, or nothing left to reduce: the formula cannot be reduced.
      error_.assign(kExpressionError);
      return finish({});
    }
    previous = n;

    // The innermost group: from the last opener to the first ")".
    while (!openers.empty() && (openers.back() >= head.size() || !IsOpener(head[openers.back()])))
      openers.pop_back();
    if (head.empty() || !head.back().IsOperator(")")) {
      while (!tail.empty()) {
        head.push_back(std::move(tail.back()));
        tail.pop_back();
        const FormulaToken& t = head.back();
        if (IsOpener(t)) {
          openers.push_back(head.size() - 1);
        } else if (t.IsOperator(")")) {
          break;
        }
      }
    }
    const std::size_t end = head.size();  // 1-based position of the group's end
    const std::size_t start = openers.empty() ? 1 : openers.back() + 1;
    if (!openers.empty() && !head.back().IsOperator(")")) {
      // A bracket that is never closed: closing the group would delete a
      // token that is no closing bracket and could leave a bare "(" as the
      // value, so the formula is an expression error.
      error_.assign(kExpressionError);
      return finish({});
    }

    for (std::size_t j = start - 1; j < end; ++j) {
      if (head[j].kind == FormulaToken::kName) {
        ApplyNamed(head[j].text);
        head[j] = result_;
      }
    }
    if (end == 1) return finish(head[0].text);
    if (end == 3 && head[1].IsOperator("=")) {
      ApplyTwo("=", head[0], head[2]);
      return finish(result_.text);
    }

    group.assign(std::make_move_iterator(head.begin() + static_cast<std::ptrdiff_t>(start - 1)),
                 std::make_move_iterator(head.end()));
    head.resize(start - 1);

    bool hasMinus = false, hasNot = false;
    bool hasLevel[10] = {};
    for (const FormulaToken& t : group) {
      if (t.kind != FormulaToken::kOperator) continue;
      hasMinus = hasMinus || t.text == "-";
      hasNot = hasNot || t.text == "!";
      for (int level = 5; level <= 9; ++level) hasLevel[level] = hasLevel[level] || IsLevelOperator(t, level);
    }

    // Prefix minus: "-" before a value becomes the negated value, with a "+"
    // in front of it when a value precedes it.
    if (hasMinus) {
      out.clear();
      std::size_t i = 0;
      const std::size_t m = group.size();
      while (i + 1 < m) {
        if (group[i].IsOperator("-") && group[i + 1].kind == FormulaToken::kValue) {
          ApplyOne("!-", group[i + 1]);
          if (!out.empty() && out.back().kind == FormulaToken::kValue) {
            out.push_back(plus_);
            hasLevel[6] = true;
          }
          out.push_back(result_);
          i += 2;
        } else {
          out.push_back(std::move(group[i++]));
        }
      }
      while (i < m) out.push_back(std::move(group[i++]));
      std::swap(group, out);
    }

    // Prefix not: applies to whatever token follows it.
    if (hasNot) {
      out.clear();
      std::size_t i = 0;
      const std::size_t m = group.size();
      while (i + 1 < m) {
        if (group[i].IsOperator("!")) {
          ApplyOne("!", group[i + 1]);
          out.push_back(result_);
          i += 2;
        } else {
          out.push_back(std::move(group[i++]));
        }
      }
      while (i < m) out.push_back(std::move(group[i++]));
      std::swap(group, out);
    }

    // Binary levels, each one left-to-right pass; an operator at the first or
    // last position of the group is never applied.
    for (int level = 5; level <= 9; ++level) {
      if (!hasLevel[level] || group.size() < 3) continue;
      out.clear();
      const std::size_t m = group.size();
      out.push_back(std::move(group[0]));
      std::size_t i = 1;
      while (i + 1 < m) {
        if (IsLevelOperator(group[i], level)) {
          ApplyTwo(group[i].text, out.back(), group[i + 1]);
          out.back() = result_;
          i += 2;
        } else {
          out.push_back(std::move(group[i++]));
        }
      }
      while (i < m) out.push_back(std::move(group[i++]));
      std::swap(group, out);
    }

    // Close the group.
    if (!group.empty() && group.front().IsOperator("(")) {
      group.pop_back();
      if (!group.empty()) group.erase(group.begin());
    } else if (!group.empty() && group.front().kind == FormulaToken::kFunction) {
      ClearOperation();
      for (std::size_t j = 1; j < group.size(); ++j)
        if (group[j].kind != FormulaToken::kOperator) AddParameter(group[j]);
      std::string name = group.front().text;
      ApplyOperator(name);
      group.clear();
      group.push_back(result_);
    }
    for (FormulaToken& t : group) head.push_back(std::move(t));
    group.clear();
  }
}

}  // namespace stellix
