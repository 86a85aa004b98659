/*
 * Finds a whole step and top for a count axis, then sets them on a Qt value axis so that every
 * tick and label falls on a whole number.
 */
#include "ui/ChartAxes.h"

#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace stellix::ui {

WholeTicks WholeTicksFor(double highest) {
  const double reach = std::max(1.0, std::ceil(highest));
  // The smallest step of 1, 2 or 5 × 10^k that needs at most eight steps.
  int step = 1;
  // For highest 16.5 the reach is 17: a step of 1 gives 17 and a step of 2 gives 8.5, both above
  // 8, so the step becomes 5 and the top becomes ceil(3.4) × 5 = 20.
  for (int power = 1; reach / step > 8; power *= 10) {
    for (int factor : {1, 2, 5}) {
      step = factor * power;
      if (reach / step <= 8) break;
    }
  }
  const int top = static_cast<int>(std::ceil(reach / step)) * step;
  return {step, top};
}

void ShowWholeNumbers(QValueAxis& axis, double highest, int from) {
  // The step is worked out for the span above `from`, so the range ends at from + top.
  const WholeTicks ticks = WholeTicksFor(highest - from);
  axis.setTickType(QValueAxis::TicksDynamic);
  axis.setTickAnchor(from);
  axis.setTickInterval(ticks.step);
  axis.setRange(from, from + ticks.top);
  axis.setMinorTickCount(0);
  axis.setLabelFormat(QStringLiteral("%d"));
  axis.setLabelsVisible(true);
}

void HideNumbers(QValueAxis& axis) { axis.setLabelsVisible(false); }

}  // namespace stellix::ui
