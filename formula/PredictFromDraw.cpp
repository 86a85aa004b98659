#include "formula/PredictFromDraw.h"

#include <algorithm>

#include "formula/FormulaEvaluator.h"
#include "formula/PlainFormula.h"
#include "formula/PredictionItems.h"

namespace stellix {

namespace {

struct Scratch {
  std::string formula;  // the formula with the draw's numbers in place
  std::string value;
};

// Puts the draw's two-digit numbers in place of the letters A..G (either
// case). Letters are replaced one after another, as a draw text holding
// letters itself would see them replaced again by later letters.
void Substitute(std::string_view formula, std::string_view drawText, std::string& out) {
  auto piece = [drawText](int letter) {
    const std::size_t at = static_cast<std::size_t>(letter) * 2;
    return at < drawText.size() ? drawText.substr(at, 2) : std::string_view();
  };
  const std::string_view used = drawText.substr(0, std::min<std::size_t>(drawText.size(), 14));
  const bool drawHasLetters = std::any_of(used.begin(), used.end(), [&](char c) { return FormulaLetterIndex(c) >= 0; });
  out.clear();
  if (!drawHasLetters) {
    out.resize(formula.size() * 2);
    char* p = out.data();
    for (char c : formula) {
      const int letter = FormulaLetterIndex(c);
      if (letter < 0) {
        *p++ = c;
      } else {
        const std::string_view digits = piece(letter);
        for (char d : digits) *p++ = d;
      }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return;
  }
  out.assign(formula);
  std::string next;
  for (int letter = 0; letter < 7; ++letter) {
    next.clear();
    for (char c : out) {
      if (FormulaLetterIndex(c) == letter)
        next += piece(letter);
      else
        next.push_back(c);
    }
    out.swap(next);
  }
}

}  // namespace

std::string FormulaWithDrawNumbers(std::string_view formula, std::string_view drawText) {
  std::string out;
  Substitute(formula, drawText, out);
  return out;
}

bool PredictionHits(std::string_view prediction, std::string_view actual) {
  return !actual.empty() && prediction.find(actual) != std::string_view::npos;
}

void PredictFromDraw(std::string_view formula, std::string_view drawText, int count, PredictKind kind,
                     const NumberAttributeTable& table, std::string& out) {
  thread_local Scratch scratch;
  out.clear();
  Substitute(formula, drawText, scratch.formula);
  KeyChars keys;
  if (EvaluatePlainFormula(scratch.formula, scratch.value)) {
    // Digits and removed bytes only: the value holds digits, "-", ".", "e"
    // and "+", the formula digits and the four operators.
    keys.AddDigits(scratch.value);
    keys.AddDigits("0");
    keys.AddDigits(scratch.formula);
    keys.AddDigits(table.elementDigitOrder);
  } else {
    // Any other text: the full evaluator. The mixing text sees the formula
    // with its leading blanks removed and its curly quotes made ASCII, the
    // form the evaluator reads.
    const std::string f = StraightenFormula(scratch.formula);
    FormulaEvaluator evaluator;
    const std::string value = evaluator.Evaluate(f);
    keys.Add(value);
    keys.Add("0");
    keys.Add(f);
    // The element lists hold only digits and commas: their distinct digits
    // in order stand for them.
    keys.Add(table.elementDigitOrder);
  }
  PredictionItems items;
  ChoosePredictionItems(keys, kind, count, table, items);
  AppendPredictionText(items, out);
}

std::string PredictFromDraw(std::string_view formula, std::string_view drawText, int count, std::string_view kindText,
                            const NumberAttributeTable& table) {
  std::string out;
  PredictFromDraw(formula, drawText, count, PredictKindFromText(kindText), table, out);
  return out;
}

}  // namespace stellix
