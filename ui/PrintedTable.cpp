/*
 * Copies a model's shown columns and cell roles into a PrintedTable, chooses a print scale and
 * paints a page's share of rows. Painting runs in layers: header, cell backgrounds and texts,
 * grid, join lines, then balls, so that balls sit on top of the lines.
 */
#include "ui/PrintedTable.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace stellix::ui {
namespace {

const QColor kHeaderBackground(235, 235, 235);
const QColor kGridLine(200, 200, 200);
// A row is printed at most this many points high: a narrow table is not
// blown up to the page's width.
constexpr double kTallestRow = 16;
// The text of a cell fills this share of its row's height.
constexpr double kTextShare = 0.55;

// The cell's text in `font`, made smaller until it fits the cell's width
// (a summary figure is wider than an item's column): never cut at both ends.
void DrawFittedText(QPainter& painter, QFont font, const QRectF& cell, const QString& text) {
  if (text.isEmpty()) return;
  // Shrinks the font one pixel at a time until the text fits within the cell width minus one
  // point, stopping at 3 pixels; text that is still too wide at that size is drawn anyway.
  while (font.pixelSize() > 3 && QFontMetricsF(font).horizontalAdvance(text) > cell.width() - 1)
    font.setPixelSize(font.pixelSize() - 1);
  painter.setFont(font);
  painter.drawText(cell, Qt::AlignCenter, text);
}

}  // namespace

// The sum of the column widths, in the same units as rowHeight.
double PrintedTable::Width() const { return std::accumulate(widths.begin(), widths.end(), 0.0); }

PrintedTable TableOfModel(const QAbstractItemModel& model, const std::vector<double>& widths, int ballRole) {
  PrintedTable table;
  std::vector<int> columns;
  // A column is kept only if it has a width entry greater than 0. For example, widths {30, 0, 40}
  // keep model columns 0 and 2 as printed widths {30, 40}.
  for (int column = 0; column < model.columnCount() && column < static_cast<int>(widths.size()); ++column) {
    if (widths[static_cast<std::size_t>(column)] <= 0) continue;
    columns.push_back(column);
    table.widths.push_back(widths[static_cast<std::size_t>(column)]);
    table.header << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  table.rows.reserve(static_cast<std::size_t>(model.rowCount()));
  for (int row = 0; row < model.rowCount(); ++row) {
    // Each row gets one cell per kept column, in the same order, so cells[i] lines up with
    // widths[i].
    std::vector<PrintedCell>& cells = table.rows.emplace_back();
    cells.reserve(columns.size());
    for (const int column : columns) {
      const QModelIndex index = model.index(row, column);
      PrintedCell& cell = cells.emplace_back();
      cell.text = index.data(Qt::DisplayRole).toString();
      // An empty role gives an invalid colour, which PrintedCell reads as black ink or no fill.
      cell.ink = index.data(Qt::ForegroundRole).value<QColor>();
      cell.background = index.data(Qt::BackgroundRole).value<QColor>();
      if (ballRole != 0) cell.ball = index.data(ballRole).value<QColor>();
      cell.bold = index.data(Qt::FontRole).value<QFont>().bold();
    }
  }
  return table;
}

PrintedTable TableOfView(const QTableView& view, int ballRole) {
  std::vector<double> widths;
  // With no model, no widths are gathered and the check below returns an empty table.
  const int columns = view.model() != nullptr ? view.model()->columnCount() : 0;
  for (int column = 0; column < columns; ++column)
    widths.push_back(view.isColumnHidden(column) ? 0.0 : static_cast<double>(view.columnWidth(column)));
  if (view.model() == nullptr) return {};
  PrintedTable table = TableOfModel(*view.model(), widths, ballRole);
  table.rowHeight = view.verticalHeader()->defaultSectionSize();
  return table;
}

double TableScale(const PrintedTable& table, double width) {
  const double tableWidth = table.Width();
  if (tableWidth <= 0 || table.rowHeight <= 0) return 1;
  // For example, widths summing to 500, rowHeight 22 and width 547 give min(1.094, 0.727) = 0.727,
  // so each row is 16 points high.
  return std::min(width / tableWidth, kTallestRow / table.rowHeight);
}

void PaintTableRows(QPainter& painter, const PrintedTable& table, const QRectF& area, double scale, int first,
                    int last) {
  const double h = table.rowHeight * scale;
  // Holds column edges: n widths give n + 1 x positions.
  std::vector<double> x{area.left()};
  for (const double w : table.widths) x.push_back(x.back() + w * scale);
  const auto cellRect = [&](int line, std::size_t column) {
    return QRectF(x[column], area.top() + line * h, x[column + 1] - x[column], h);
  };
  painter.save();
  QFont font = painter.font();
  // With h = 16, 16 × 0.55 + 0.5 rounds to 9 pixels; the size is never below 1.
  font.setPixelSize(std::max(1, static_cast<int>(h * kTextShare + 0.5)));
  QFont bold = font;
  bold.setBold(true);

  // The header row.
  painter.setPen(Qt::black);
  // The header is drawn on every call, so each page repeats it. A missing header text gives an
  // empty string, and nothing is drawn.
  for (std::size_t column = 0; column < table.widths.size(); ++column) {
    painter.fillRect(cellRect(0, column), kHeaderBackground);
    DrawFittedText(painter, bold, cellRect(0, column), table.header.value(static_cast<int>(column)));
  }
  // The cells, balls left for after the lines.
  for (int row = first; row < last; ++row) {
    const auto& cells = table.rows[static_cast<std::size_t>(row)];
    for (std::size_t column = 0; column < cells.size() && column < table.widths.size(); ++column) {
      const PrintedCell& cell = cells[column];
      const QRectF rect = cellRect(row - first + 1, column);
      if (cell.background.isValid()) painter.fillRect(rect, cell.background);
      // Ball cells get only their background here; their text goes on the ball later.
      if (cell.ball.isValid()) continue;
      painter.setPen(cell.ink.isValid() ? cell.ink : QColor(Qt::black));
      DrawFittedText(painter, cell.bold ? bold : font, rect, cell.text);
    }
  }
  // The grid lines.
  const int lines = last - first + 1;
  // A width-0 pen is cosmetic: one device pixel wide at any scale.
  painter.setPen(QPen(kGridLine, 0));
  for (std::size_t column = 0; column < x.size(); ++column)
    painter.drawLine(QPointF(x[column], area.top()), QPointF(x[column], area.top() + lines * h));
  for (int line = 0; line <= lines; ++line)
    painter.drawLine(QPointF(x.front(), area.top() + line * h), QPointF(x.back(), area.top() + line * h));

  // Set only after the grid, so that only the join lines and balls are antialiased.
  painter.setRenderHint(QPainter::Antialiasing);
  // The lines joining the balls of one row to the next, within the page.
  if (!table.joined.empty()) {
    painter.setPen(QPen(QColor(80, 80, 80), std::max(0.5, 1.5 * scale)));
    // Only pairs of rows within [first, last) are joined, so no line crosses to another page. When
    // joined is not empty, it needs an entry for every row before last.
    for (int row = first; row + 1 < last; ++row) {
      const int from = table.joined[static_cast<std::size_t>(row)];
      const int to = table.joined[static_cast<std::size_t>(row) + 1];
      if (from < 0 || to < 0) continue;
      painter.drawLine(cellRect(row - first + 1, static_cast<std::size_t>(from)).center(),
                       cellRect(row - first + 2, static_cast<std::size_t>(to)).center());
    }
  }
  // The balls, over the lines.
  for (int row = first; row < last; ++row) {
    const auto& cells = table.rows[static_cast<std::size_t>(row)];
    for (std::size_t column = 0; column < cells.size() && column < table.widths.size(); ++column) {
      const PrintedCell& cell = cells[column];
      if (!cell.ball.isValid()) continue;
      const QRectF rect = cellRect(row - first + 1, column);
      // The ball fills the cell's shorter side, less a margin of 3 × scale.
      const double diameter = std::min(rect.width(), rect.height()) - 3 * scale;
      const QRectF circle(rect.center().x() - diameter / 2, rect.center().y() - diameter / 2, diameter, diameter);
      painter.setPen(Qt::NoPen);
      painter.setBrush(cell.ball);
      painter.drawEllipse(circle);
      painter.setPen(Qt::white);
      DrawFittedText(painter, bold, circle, cell.text);
    }
  }
  // Restores the caller's font, pen, brush and render hints.
  painter.restore();
}

}  // namespace stellix::ui
