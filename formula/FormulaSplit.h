#pragma once
// The split of a normalised formula into tokens, handed to a sink one token
// at a time, so each reader of tokens (the token store, the token list, the
// layout, the dump) takes them without a list of its own.
//
// A Sink has:
//   void Push(std::uint8_t kind, std::string_view text);
//   void ReplaceLast(std::string_view text);  // the last operator grew ("=" after ">" makes ">=")
// A pushed text is a view into the split text, or for an operator (at most
// two bytes) a text that lives only during the call. ReplaceLast only ever
// changes an operator. A function name takes the place of the opening
// bracket that follows it: that bracket is never pushed.

#include <cstdint>
#include <string_view>

#include "formula/FormulaToken.h"
#include "text/AsciiDigit.h"

namespace stellix::formula_split {

inline bool IsOperatorChar(unsigned char c) {
  switch (c) {
    case '{':
    case '[':
    case '(':
    case '"':
    case ',':
    case ')':
    case ']':
    case '}':
    case '-':
    case '*':
    case '/':
    case '\\':
    case '%':
    case '+':
    case '$':
    case '>':
    case '.':
    case '<':
    case '=':
    case '!':
    case '?':
    case '|':
    case '&':
      return true;
    default:
      return false;
  }
}

inline char MapBracket(char c) {
  if (c == '[' || c == '{') return '(';
  if (c == ']' || c == '}') return ')';
  return c;
}

// Splits text (already normalised) into tokens for sink, in one pass; an
// empty text gives one empty value.
template <class Sink>
void SplitNormalised(std::string_view text, Sink& sink) {
  const std::size_t length = text.size();
  std::size_t pushed = 0;
  bool afterFunction = false;  // the next token is the bracket a function name swallows
  auto push = [&](std::uint8_t kind, std::string_view s) {
    if (afterFunction) {
      afterFunction = false;
      return;
    }
    sink.Push(kind, s);
    ++pushed;
    afterFunction = kind == FormulaToken::kFunction;
  };
  std::size_t i = 0;  // bytes consumed so far
  while (i < length) {
    const char c = text[i++];
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"') {
      std::size_t close = text.find('"', i);
      if (close == std::string_view::npos) close = length;
      push(FormulaToken::kValue, text.substr(i, close - i));
      i = close < length ? close + 1 : length;
    } else if (IsAsciiDigit(c)) {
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
      push(FormulaToken::kOperator, std::string_view(&previous, 1));
      while (i < length) {
        const char b = text[i];
        if (!IsOperatorChar(static_cast<unsigned char>(b)) || b == '"') break;
        ++i;
        const char mapped = MapBracket(b);
        if (mapped == '=' &&
            (previous == '>' || previous == '<' || previous == '=' || previous == '!' || previous == '?')) {
          const char grown[2] = {previous, '='};
          sink.ReplaceLast(std::string_view(grown, 2));
        } else if (mapped == '|' && previous == '|') {
          sink.ReplaceLast("||");
        } else if (mapped == '&' && previous == '&') {
          sink.ReplaceLast("&&");
        } else if (mapped == ',' && (previous == ',' || previous == '(')) {
          push(FormulaToken::kValue, {});
          push(FormulaToken::kOperator, ",");
        } else if (mapped == ')' && previous == ',') {
          push(FormulaToken::kValue, {});
          push(FormulaToken::kOperator, ")");
        } else {
          push(FormulaToken::kOperator, std::string_view(&mapped, 1));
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
  if (pushed == 0) push(FormulaToken::kValue, {});
}

}  // namespace stellix::formula_split
