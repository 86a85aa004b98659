#include "formula/FormulaLayout.h"

#include <cstring>

#include "formula/FormulaText.h"
#include "text/AsciiDigit.h"

namespace stellix {

std::string LayOutFormula(std::string_view formula) {
  const std::string normalised = NormaliseFormula(formula);
  if (normalised.empty()) return {};
  TokenList list;
  TokeniseFormula(normalised, list);
  std::string out;
  out.reserve(normalised.size() * 2);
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

std::string DumpTokens(const TokenList& list) {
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

bool IsNotPlainNumber(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return true;
  for (char c : text)
    if (c != '.' && !IsAsciiDigit(c)) return true;
  return false;
}

}  // namespace stellix
