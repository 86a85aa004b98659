#pragma once
// Every box that takes or shows a formula (or a plan of five) holds it
// whole: QLineEdit's default maximum of 32 767 characters would cut a longer
// one without a word, and a cut formula is another formula that would be
// evaluated and stored in its place. The evaluator reads formulas of any
// length, so the boxes take as many characters as a text can hold.
//
// A formula is read from its box trimmed of the blanks at its ends (the box
// then shows it trimmed), or refused when it holds a character nobody can
// see; the refused formula stays in the box as it was.

#include <QLineEdit>
#include <QString>
#include <limits>
#include <string>

#include "formula/TypedFormula.h"

namespace stellix::ui {

inline void HoldWholeFormulas(QLineEdit* box) { box->setMaxLength(std::numeric_limits<int>::max()); }

struct BoxFormula {
  std::string formula;  // trimmed; empty when refused or blank
  QString refusal;      // the reason in the player's words, empty when read
};

inline BoxFormula ReadFormulaBox(QLineEdit& box) {
  const TypedFormula typed = ReadTypedFormula(box.text().toStdString());
  if (typed.hidden) return {std::string(), QString::fromStdString(HiddenCharacterText(*typed.hidden))};
  const QString trimmed = QString::fromStdString(typed.formula);
  if (trimmed != box.text()) box.setText(trimmed);
  return {typed.formula, QString()};
}

}  // namespace stellix::ui
