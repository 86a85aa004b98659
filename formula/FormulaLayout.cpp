#include "formula/FormulaLayout.h"

#include <cstring>
#include <ostream>

#include "formula/FormulaSplit.h"
#include "formula/FormulaText.h"
#include "text/AsciiDigit.h"

namespace stellix {

namespace {

// Holds the token last pushed until the next one arrives: the split may
// still grow an operator ("=" after ">"), and the layout of a token depends
// on the kind of the one before it. Operator texts are copied, as the split
// hands them over only for the call; other texts are views into the split
// text.
template <class Show>
struct HeldTokenSink {
  Show& show;
  std::uint8_t kind = 0;
  std::string_view text{};
  char operatorText[2] = {};

  void Push(std::uint8_t nextKind, std::string_view nextText) {
    if (kind != 0) show(kind, text);
    kind = nextKind;
    Hold(nextText);
  }
  void ReplaceLast(std::string_view grown) { Hold(grown); }
  void Finish() {
    if (kind != 0) show(kind, text);
    kind = 0;
  }

 private:
  void Hold(std::string_view t) {
    if (kind == FormulaToken::kOperator && t.size() <= sizeof operatorText) {
      std::memcpy(operatorText, t.data(), t.size());
      text = std::string_view(operatorText, t.size());
    } else {
      text = t;
    }
  }
};

// Lays tokens out into Out (a std::string, or a byte count for sizing it).
template <class Out>
struct LayoutShow {
  Out& out;
  bool first = true;
  std::uint8_t previousKind = 0;

  void operator()(std::uint8_t kind, std::string_view text) {
    switch (kind) {
      case FormulaToken::kFunction:
        out.append(text);
        out.append(" (");
        break;
      case FormulaToken::kOperator:
        if (text.size() == 1 && std::strchr("{[(.)]}", text[0]) != nullptr) {
          out.append(text);
        } else if (text == ",") {
          out.append(", ");
        } else if (text == "-" && (first || previousKind == FormulaToken::kOperator)) {
          out.append("-");
        } else {
          out.append(" ");
          out.append(text);
          out.append(" ");
        }
        break;
      case FormulaToken::kValue:
        if (IsNotPlainNumber(text)) {
          out.append("\"");
          out.append(text);
          out.append("\"");
        } else {
          out.append(text);
        }
        break;
      default:
        out.append(text);
        break;
    }
    first = false;
    previousKind = kind;
  }
};

struct ByteCount {
  std::size_t bytes = 0;
  void append(std::string_view s) { bytes += s.size(); }
};

template <class Out>
void LayOutNormalised(std::string_view normalised, Out& out) {
  LayoutShow<Out> show{out};
  HeldTokenSink<LayoutShow<Out>> sink{show};
  formula_split::SplitNormalised(normalised, sink);
  sink.Finish();
}

}  // namespace

std::string LayOutFormula(std::string_view formula) {
  std::string normalised = NormaliseFormula(formula);
  if (normalised.empty()) return {};
  // The tokens are those of the normalised text normalised once more (a
  // full-width quote becomes a quote the second reading splits at).
  normalised = NormaliseFormula(normalised);
  // Two passes, the first only counting bytes: the text is allocated once,
  // at its size.
  ByteCount size;
  LayOutNormalised(normalised, size);
  std::string out;
  out.reserve(size.bytes);
  LayOutNormalised(normalised, out);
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

void WriteTokens(std::ostream& out, std::string_view formula) {
  std::size_t position = 0;
  auto show = [&out, &position](std::uint8_t kind, std::string_view text) {
    out << '[' << ++position << ']' << static_cast<int>(kind) << "= " << text << "   ";
  };
  const std::string normalised = NormaliseFormula(formula);  // the held token views it
  HeldTokenSink<decltype(show)> sink{show};
  formula_split::SplitNormalised(normalised, sink);
  sink.Finish();
}

bool IsNotPlainNumber(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return true;
  for (char c : text)
    if (c != '.' && !IsAsciiDigit(c)) return true;
  return false;
}

}  // namespace stellix
