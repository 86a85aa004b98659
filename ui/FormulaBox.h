#pragma once
// Every box that takes or shows a formula (or a plan of five) holds it
// whole: QLineEdit's default maximum of 32 767 characters would cut a longer
// one without a word, and a cut formula is another formula that would be
// evaluated and stored in its place. The evaluator reads formulas of any
// length, so the boxes take as many characters as a text can hold.

#include <QLineEdit>
#include <limits>

namespace stellix::ui {

inline void HoldWholeFormulas(QLineEdit* box) { box->setMaxLength(std::numeric_limits<int>::max()); }

}  // namespace stellix::ui
