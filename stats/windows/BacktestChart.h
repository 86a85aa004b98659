#pragma once
// The line charts of the back-test page: the formula part's rolling
// accuracy and the walk-forward's folds, periods or folds numbered below and
// the percent from 0 to 100 beside. An empty chart shows no numbers on its
// axes (Qt's value axis would label its default range 0..1 "0 0 0 0 1").

#include <QString>

class QChart;
class QColor;
class QLineSeries;
class QWidget;

namespace stellix {

// An empty line chart, its view named `viewName` filling the form's
// placeholder `area`; `xTitle` names what is counted below.
QChart* PlaceLineChart(QWidget& area, const QString& viewName, const QString& xTitle);
// Adds a line of that name and colour over both axes.
void AddLine(QChart& chart, const QString& name, const QColor& colour);
// The chart's line `index`, in the order they were added.
QLineSeries& LineOf(const QChart& chart, int index);

// Numbers the axes: whole periods or folds from 1 to `last`, percent 0 to 100.
void ShowAxisNumbers(QChart& chart, int last);
void HideAxisNumbers(QChart& chart);
// No points on any line, no numbers on the axes.
void ClearLines(QChart& chart);

}  // namespace stellix
