#pragma once
// A table as it is printed: a plain copy of a model's texts and colours,
// taken on the window thread, that a painter on any thread can draw (no
// model, widget or style is touched while printing). The header row is
// drawn at the top of every page; a page holds as many rows as fit.

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QAbstractItemModel;
class QPainter;
class QTableView;

namespace stellix::ui {

struct PrintedCell {
  QString text;
  QColor ink;         // invalid: black
  QColor background;  // invalid: none (white paper)
  QColor ball;        // valid: the text is written in white on a ball of this colour
  bool bold = false;
};

struct PrintedTable {
  QStringList header;
  std::vector<double> widths;  // per column, in the units of rowHeight
  double rowHeight = 22;
  std::vector<std::vector<PrintedCell>> rows;
  // Per row, the column of a ball joined by a line to the ball of the row
  // below (the trend grid's single-valued kinds); -1 none. Empty: no lines.
  std::vector<int> joined;

  double Width() const;
};

// The columns of `view` that are shown, with their widths, and every row of
// its model: DisplayRole, ForegroundRole, BackgroundRole, the bold of
// FontRole, and the colour in `ballRole` (a role number; 0 none).
PrintedTable TableOfView(const QTableView& view, int ballRole = 0);
// The same from a model, with the given width per column (0 leaves a column out).
PrintedTable TableOfModel(const QAbstractItemModel& model, const std::vector<double>& widths, int ballRole = 0);

// How large a table is printed in a frame `width` points wide: the points
// per table unit, a whole table across the page, never larger than a
// comfortable reading size.
double TableScale(const PrintedTable& table, double width);

// Paints the header and rows first..last-1 at the top of `area` (points),
// at `scale` points per unit.
void PaintTableRows(QPainter& painter, const PrintedTable& table, const QRectF& area, double scale, int first,
                    int last);

}  // namespace stellix::ui
