#pragma once
// Axes that read true, shared by every chart of the program.
//
// A count (or a period, a fold) is a whole number: its axis runs from 0 to a
// whole top, with a tick and a gridline at every whole step of 1, 2 or 5
// times a power of ten, and each label stands on its gridline. Qt's own
// value axis splits any range into equal parts and prints them with "%d",
// so 0..16.5 labels 4.125 as "4" and small counts repeat or skip labels.
// A chart with nothing to show shows no numbers on its axes.

#include <QStringList>

class QValueAxis;

namespace stellix::ui {

// The whole step and top of an axis that must reach `highest` with about
// five to eight ticks (never fewer than one step).
struct WholeTicks {
  int step = 1;
  int top = 1;
};
WholeTicks WholeTicksFor(double highest);

// `axis` from `from` (whole) to a whole top that reaches `highest`, ticks at
// whole steps from `from`, labels as whole numbers, shown.
void ShowWholeNumbers(QValueAxis& axis, double highest, int from = 0);
// `axis` of an empty chart: no labels.
void HideNumbers(QValueAxis& axis);

}  // namespace stellix::ui
