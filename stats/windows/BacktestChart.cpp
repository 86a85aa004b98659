/*
 * Builds and updates the back-test page's Qt line charts. PlaceLineChart creates a chart with a
 * whole-number value axis below and a 0..100 percent axis beside, hides the axis numbers, and puts
 * a view of the chart into the placeholder. AddLine adds series, LineOf fetches them by index, and
 * ShowAxisNumbers, HideAxisNumbers and ClearLines switch the axis labels on and off around filling
 * and emptying the lines.
 */
#include "stats/windows/BacktestChart.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include "stats/windows/StatPageInputs.h"
#include "ui/ChartAxes.h"

namespace stellix {

namespace {

QValueAxis& AxisOf(const QChart& chart, Qt::Orientation orientation) {
  // Takes the first axis of that orientation and casts it to a value axis. This relies on the axes
  // being the ones PlaceLineChart added.
  return *static_cast<QValueAxis*>(chart.axes(orientation).first());
}

}  // namespace

QChart* PlaceLineChart(QWidget& area, const QString& viewName, const QString& xTitle) {
  auto* chart = new QChart;
  chart->legend()->setAlignment(Qt::AlignTop);
  chart->setMargins(QMargins(2, 2, 2, 2));
  auto* x = new QValueAxis(chart);
  x->setTitleText(xTitle);
  x->setLabelFormat(QStringLiteral("%d"));
  auto* y = new QValueAxis(chart);
  y->setRange(0, 100);
  y->setTitleText(QStringLiteral("%"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Called as soon as both axes exist, so a chart that has not been filled shows no numbers.
  HideAxisNumbers(*chart);
  auto* view = new QChartView(chart, &area);
  view->setObjectName(viewName);
  view->setRenderHint(QPainter::Antialiasing);
  FillArea(area, *view);
  return chart;
}

void AddLine(QChart& chart, const QString& name, const QColor& colour) {
  auto* series = new QLineSeries(&chart);
  series->setName(name);
  series->setColor(colour);
  chart.addSeries(series);
  // Each line is attached to every axis the chart has, both x and y, so its points are placed
  // against both.
  for (QAbstractAxis* axis : chart.axes()) series->attachAxis(axis);
}

// The cast assumes every series was added by AddLine.
QLineSeries& LineOf(const QChart& chart, int index) { return *static_cast<QLineSeries*>(chart.series()[index]); }

void ShowAxisNumbers(QChart& chart, int last) {
  ui::ShowWholeNumbers(AxisOf(chart, Qt::Horizontal), last, 1);
  ui::ShowWholeNumbers(AxisOf(chart, Qt::Vertical), 100);
}

void HideAxisNumbers(QChart& chart) {
  for (QAbstractAxis* axis : chart.axes()) ui::HideNumbers(*static_cast<QValueAxis*>(axis));
}

void ClearLines(QChart& chart) {
  // Clears the points but keeps the series, so LineOf indexes stay valid.
  for (QAbstractSeries* series : chart.series()) static_cast<QLineSeries*>(series)->clear();
  HideAxisNumbers(chart);
}

}  // namespace stellix
