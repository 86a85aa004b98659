#include "formula/FormulaText.h"

#include <utility>

#include "text/AsciiDigit.h"

namespace stellix {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kLeftCurlyQuote = "\xE2\x80\x9C";     // “
constexpr std::string_view kRightCurlyQuote = "\xE2\x80\x9D";    // ”
constexpr std::string_view kIdeographicStop = "\xE3\x80\x82";    // 。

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

char MapBracket(char c) {
  if (c == '[' || c == '{') return '(';
  if (c == ']' || c == '}') return ')';
  return c;
}

bool StartsWithAt(std::string_view text, std::size_t at, std::string_view what) {
  return text.size() - at >= what.size() && text.compare(at, what.size(), what) == 0;
}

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

}  // namespace

std::string StraightenFormula(std::string_view formula) {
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
  std::string out;
  out.reserve(formula.size() - lead);
  for (std::size_t i = lead; i < formula.size();) {
    if (formula[i] == '\xE2' && (StartsWithAt(formula, i, kLeftCurlyQuote) || StartsWithAt(formula, i, kRightCurlyQuote))) {
      out.push_back('"');
      i += kLeftCurlyQuote.size();
    } else {
      out.push_back(formula[i++]);
    }
  }
  return out;
}

std::string NormaliseFormula(std::string_view formula) {
  const std::string text = StraightenFormula(formula);
  // Split at every ASCII quote: empty pieces kept, an empty remainder after
  // the last quote dropped; pieces alternate outside / inside quotes.
  std::string joined;
  joined.reserve(text.size() + 2);
  bool inside = false;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t quote = text.find('"', from);
    const std::string_view piece =
        std::string_view(text).substr(from, quote == std::string::npos ? std::string_view::npos : quote - from);
    if (inside) {
      joined += '"';
      joined += piece;
      joined += '"';
    } else {
      AppendCleanOutside(joined, piece);
    }
    inside = !inside;
    if (quote == std::string::npos) break;
    from = quote + 1;
  }
  return joined;
}

void TokeniseFormula(std::string_view formula, TokenList& list) {
  list.clear();
  const std::string text = NormaliseFormula(formula);
  const std::size_t length = text.size();
  std::size_t i = 0;  // bytes consumed so far
  auto push = [&list](std::uint8_t kind, std::string_view s) { list.push_back(FormulaToken{kind, std::string(s)}); };
  const std::string_view view = text;
  while (i < length) {
    const char c = text[i++];
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"') {
      std::size_t close = text.find('"', i);
      if (close == std::string::npos) close = length;
      push(FormulaToken::kValue, view.substr(i, close - i));
      i = close < length ? close + 1 : length;
    } else if (IsAsciiDigit(c)) {
      std::size_t end = i;
      while (end < length) {
        const unsigned char b = static_cast<unsigned char>(text[end]);
        if (IsOperatorChar(b) && b != '.') break;
        ++end;
      }
      push(FormulaToken::kValue, view.substr(i - 1, end - (i - 1)));
      i = end;
    } else if (IsOperatorChar(u)) {
      char previous = MapBracket(c);
      push(FormulaToken::kOperator, std::string_view(&previous, 1));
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
          push(FormulaToken::kOperator, std::string_view(&mapped, 1));
        }
        previous = mapped;
      }
    } else {
      std::size_t end = i;
      while (end < length && !IsOperatorChar(static_cast<unsigned char>(text[end]))) ++end;
      const bool call = end < length && (text[end] == '(' || text[end] == '[' || text[end] == '{');
      push(call ? FormulaToken::kFunction : FormulaToken::kName, view.substr(i - 1, end - (i - 1)));
      i = end;
    }
  }
  if (list.empty()) push(FormulaToken::kValue, {});
  // A function name swallows the opening bracket that follows it: one pass
  // that drops the token after every function name (erasing them one by one
  // made nested calls quadratic).
  std::size_t write = 0;
  for (std::size_t read = 0; read < list.size();) {
    const bool function = list[read].kind == FormulaToken::kFunction;
    if (write != read) list[write] = std::move(list[read]);
    ++write;
    ++read;
    if (function && read < list.size()) ++read;
  }
  list.resize(write);
}

}  // namespace stellix
