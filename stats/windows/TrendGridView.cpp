/*
 * Paints the trend grid the same way on screen and into saved pictures. TrendBallDelegate paints a
 * whole cell from the model's roles, without the base delegate's painting. PaintTrendLines joins
 * the balls of consecutive draw rows and then paints those balls again so they cover the line
 * ends. TrendGridView paints the table and then the lines on its viewport, and lays a second view
 * of the same model over its left edge, showing only column 0, with the vertical scroll bars of
 * the two views linked. TrendPictureParts repeats the same painting into one QImage per part:
 * Begin sets up a part, Paint adds rows, Finish adds the grid and trend lines, and Take hands the
 * part over.
 */
#include "stats/windows/TrendGridView.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "stats/windows/TrendGridModel.h"

namespace stellix {

namespace {

const QColor kGridLine(220, 220, 220);

}  // namespace

void TrendBallDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const QRect cell = option.rect;
  const bool summary = index.data(TrendGridModel::SummaryRole).toBool();
  const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
  // The base delegate does not paint here, so a cell with no background role is filled white to
  // cover whatever was drawn before.
  painter->fillRect(cell, background.isValid() ? background : QColor(Qt::white));
  const QString text = index.data(Qt::DisplayRole).toString();
  QFont font = option.font;
  const QVariant ball = index.data(TrendGridModel::BallColourRole);
  if (ball.isValid()) {
    // In a 26 by 22 cell the ball is 22 - 3 = 19 pixels across, centred on the cell.
    const int diameter = std::min(cell.width(), cell.height()) - 3;
    const QRect circle(cell.center().x() - diameter / 2, cell.center().y() - diameter / 2, diameter, diameter);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ball.value<QColor>());
    painter->drawEllipse(circle);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(circle, Qt::AlignCenter, text);
  } else {
    font.setBold(summary);
    // A summary figure ("32.6667") is wider than an item's column: it is
    // drawn smaller until it fits, never cut at both ends.
    for (qreal size = font.pointSizeF();
         summary && size > 5 && QFontMetrics(font).horizontalAdvance(text) > cell.width() - 2; size -= 0.5) {
      // Each pass sets the font half a point below `size`, and the step then lowers `size` to
      // match, so the next check measures the font just set; shrinking stops at 5 points even if
      // the text is still too wide.
      font.setPointSizeF(size - 0.5);
    }
    painter->setFont(font);
    const QColor ink = index.data(Qt::ForegroundRole).value<QColor>();
    // Cells with no foreground role are drawn in black.
    painter->setPen(ink.isValid() ? ink : QColor(Qt::black));
    painter->drawText(cell, Qt::AlignCenter, text);
  }
  painter->restore();
}

void PaintTrendLines(QPainter& painter, const TrendGridModel& model, const QAbstractItemDelegate& delegate, int first,
                     int last, const std::function<QRect(int row, int column)>& cellRect) {
  const TrendGrid* grid = model.grid();
  // Only a single-valued kind has at most one ball per row, so there is nothing to join otherwise,
  // and nothing without a grid or without draws.
  if (grid == nullptr || !IsSingleValued(grid->kind()) || grid->RowCount() == 0) return;
  first = std::max(first, 0);
  // Clamping to the last draw row keeps summary rows, and the extra row the view asks for past the
  // bottom, from being read as draws. With 30 draws, a `last` of 33 becomes 29.
  last = std::min(last, static_cast<int>(grid->RowCount()) - 1);
  std::vector<std::pair<int, int>> balls;  // (row, column) of the balls the lines reach
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(80, 80, 80), 1.5));
  int previousRow = -1, previousColumn = -1;
  for (int row = first; row <= last; ++row) {
    const int item = grid->SingleItem(static_cast<std::size_t>(row));
    // A row with no item is skipped, and because previousRow then no longer equals row - 1, the
    // chain of lines is broken there.
    if (item < 0) continue;
    const int column = TrendGridModel::ItemColumn(static_cast<std::size_t>(item));
    // Only adjacent rows are joined: if rows 4 and 6 have balls and row 5 has none, no line is
    // drawn from 4 to 6.
    if (previousRow >= 0 && previousRow == row - 1) {
      painter.drawLine(cellRect(previousRow, previousColumn).center(), cellRect(row, column).center());
    }
    balls.emplace_back(row, column);
    previousRow = row;
    previousColumn = column;
  }
  painter.restore();
  // The balls are painted again after the pen is restored, so each ball covers the ends of the
  // lines that reach it.
  QStyleOptionViewItem option;
  option.font = painter.font();
  for (const auto& [row, column] : balls) {
    option.rect = cellRect(row, column);
    delegate.paint(&painter, option, model.index(row, column));
  }
}

TrendGridView::TrendGridView(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new TrendBallDelegate(this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setGridStyle(Qt::SolidLine);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setDefaultSectionSize(kItemWidth);
  horizontalHeader()->setMinimumSectionSize(kItemWidth);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

  // The frozen column is a child of this view and shows the same model; LayOut later hides all of
  // its columns except column 0.
  frozen_ = new QTableView(this);
  frozen_->setObjectName(QStringLiteral("走势图期号列"));
  frozen_->setItemDelegate(new TrendBallDelegate(frozen_));
  frozen_->setSelectionMode(QAbstractItemView::NoSelection);
  frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setGridStyle(Qt::SolidLine);
  frozen_->verticalHeader()->setVisible(false);
  frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  frozen_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  frozen_->setFrameShape(QFrame::NoFrame);
  // Stacking the viewport under the frozen view keeps the overlay on top when the grid repaints.
  viewport()->stackUnder(frozen_);
  // Both scroll up and down together, whichever is scrolled.
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
          &QAbstractSlider::setValue);
  // QAbstractSlider emits valueChanged only when the value actually changes, so linking the two
  // bars both ways does not make them call each other forever.
  connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  // A longer grid shown: the column's range grows after the grid was
  // scrolled, and the value it was given then was cut to its old range.
  connect(frozen_->verticalScrollBar(), &QAbstractSlider::rangeChanged, this,
          [this] { frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });
}

void TrendGridView::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  // The frozen view gets the same model, so its period cells are the same cells the grid shows.
  frozen_->setModel(model);
}

void TrendGridView::LayOut() {
  setColumnWidth(0, kPeriodWidth);
  const int columns = model() != nullptr ? model()->columnCount() : 0;
  frozen_->setColumnWidth(0, kPeriodWidth);
  // The number of columns changes with the item kind, so the hiding is repeated after each reset.
  for (int column = 1; column < columns; ++column) frozen_->setColumnHidden(column, true);
  PlaceFrozenColumn();
}

void TrendGridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  PlaceFrozenColumn();
}

void TrendGridView::updateGeometries() {
  QTableView::updateGeometries();
  PlaceFrozenColumn();
}

void TrendGridView::PlaceFrozenColumn() {
  // frozen_ stays null until the constructor creates it, after the view's own headers have been
  // set up.
  if (frozen_ == nullptr) return;
  // The overlay is one pixel wider than column 0 so that it covers that column's grid line, and it
  // is as tall as the header plus the viewport. For example, 70 + 1 = 71 pixels wide.
  frozen_->setGeometry(frameWidth(), frameWidth(), columnWidth(0) + 1,
                       viewport()->height() + horizontalHeader()->height());
  // After the overlay is moved, its scroll position is set to the grid's again.
  frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TrendGridView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const auto* trend = qobject_cast<const TrendGridModel*>(model());
  if (trend == nullptr) return;
  QPainter painter(viewport());
  painter.setFont(font());
  // One row beyond each edge, so that lines entering the view are drawn too.
  const int top = rowAt(0), bottom = rowAt(viewport()->height() - 1);
  // rowAt gives -1 where there is no row. A blank area at the top falls back to row 0, and a blank
  // area below the last row falls back to the model's last row; PaintTrendLines clamps this to the
  // draws. Visible rows 10 to 25 give first = 9 and last = 26.
  const int first = std::max(0, (top < 0 ? 0 : top) - 1);
  const int last = bottom < 0 ? trend->rowCount() - 1 : bottom + 1;
  PaintTrendLines(painter, *trend, *itemDelegate(), first, last,
                  [this, trend](int row, int column) { return visualRect(trend->index(row, column)); });
}

namespace {

// Column positions in a picture are computed from the fixed widths: column 3 starts at 70 + 2 * 26
// = 122.
int ColumnX(int column) {
  return column == 0 ? 0 : TrendGridView::kPeriodWidth + (column - 1) * TrendGridView::kItemWidth;
}
int ColumnWidth(int column) { return column == 0 ? TrendGridView::kPeriodWidth : TrendGridView::kItemWidth; }

}  // namespace

TrendPictureParts::TrendPictureParts(const TrendGridModel& model, const QAbstractItemDelegate& delegate,
                                     int rowsPerPicture)
    : model_(model), delegate_(delegate), rowsPerPicture_(std::max(rowsPerPicture, 1)) {
  const TrendGrid* grid = model.grid();
  // Without a grid, count_ stays 0, so Paint returns false at once and RenderTrendGrid makes no
  // pictures.
  if (grid == nullptr) return;
  draws_ = static_cast<int>(grid->RowCount());
  // An empty range still gives one part: the header and the summary rows.
  count_ = std::max(1, (draws_ + rowsPerPicture_ - 1) / rowsPerPicture_);
}

void TrendPictureParts::Begin() {
  // With done_ = 2 and 1234 draws, first_ is 1000 and end is 1234. That is the last part, so it
  // has 234 + 4 = 238 rows, and the picture is (238 + 1) * 22 = 5258 pixels tall including the
  // header row.
  first_ = done_ * rowsPerPicture_;
  const int end = std::min(draws_, first_ + rowsPerPicture_);
  const bool lastPart = end == draws_;
  const int rows = (end - first_) + (lastPart ? TrendGridModel::kSummaryRows : 0);
  const int h = TrendGridView::kRowHeight;
  const int columns = model_.columnCount();
  picture_ = QImage(ColumnX(columns), (rows + 1) * h, QImage::Format_RGB32);
  picture_.fill(Qt::white);
  QPainter painter(&picture_);
  for (int column = 0; column < columns; ++column) {
    const QRect header(ColumnX(column), 0, ColumnWidth(column), h);
    painter.fillRect(header, QColor(235, 235, 235));
    painter.drawText(header, Qt::AlignCenter, model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  // Setting next_ to a value of 0 or more marks the part as begun, so Paint does not call Begin
  // again.
  next_ = first_;
}

bool TrendPictureParts::Paint(int rows) {
  if (done_ >= count_) return false;
  // Take sets next_ back to -1, so the first Paint after it starts the next part.
  if (next_ < 0) Begin();
  const int end = std::min(draws_, first_ + rowsPerPicture_);
  // Only the last part goes on into the summary rows, which are model rows draws_ to draws_ + 3.
  const int lastRow = end == draws_ ? draws_ + TrendGridModel::kSummaryRows : end;
  const int h = TrendGridView::kRowHeight;
  const int columns = model_.columnCount();
  QPainter painter(&picture_);
  QStyleOptionViewItem option;
  option.font = painter.font();
  // Each call paints at least one row. The + 1 in the y position leaves the top row of the picture
  // to the header.
  for (const int stop = std::min(lastRow, next_ + std::max(rows, 1)); next_ < stop; ++next_) {
    for (int column = 0; column < columns; ++column) {
      option.rect = QRect(ColumnX(column), (next_ - first_ + 1) * h, ColumnWidth(column), h);
      delegate_.paint(&painter, option, model_.index(next_, column));
    }
  }
  if (next_ < lastRow) return false;
  // The painter is ended here because Finish opens its own painter on the same image, and an image
  // can be painted by only one painter at a time.
  painter.end();
  Finish();
  return true;
}

void TrendPictureParts::Finish() {
  const int end = std::min(draws_, first_ + rowsPerPicture_);
  const int h = TrendGridView::kRowHeight;
  const int columns = model_.columnCount();
  const int width = picture_.width();
  QPainter painter(&picture_);
  painter.setPen(kGridLine);
  for (int column = 1; column <= columns; ++column)
    painter.drawLine(ColumnX(column) - 1, 0, ColumnX(column) - 1, picture_.height());
  // The grid lines are drawn over the finished cells along the right and bottom edge of each cell,
  // including under the header row.
  for (int row = 1; row <= picture_.height() / h; ++row) painter.drawLine(0, row * h - 1, width, row * h - 1);
  const int first = first_;
  // Only the draw rows of this part are joined, so no line crosses from one picture to the next.
  PaintTrendLines(painter, model_, delegate_, first_, end - 1, [first, h](int row, int column) {
    return QRect(ColumnX(column), (row - first + 1) * h, ColumnWidth(column), h);
  });
}

QImage TrendPictureParts::Take() {
  ++done_;
  next_ = -1;
  // Take counts the part as done and moves the image out, so only the part being painted is held
  // in memory.
  return std::move(picture_);
}

std::vector<QImage> RenderTrendGrid(const TrendGridModel& model, const QAbstractItemDelegate& delegate,
                                    int rowsPerPicture) {
  TrendPictureParts parts(model, delegate, rowsPerPicture);
  std::vector<QImage> pictures;
  while (parts.Done() < parts.Count()) {
    // Each Paint call is allowed a whole part plus the summary rows, so a part normally finishes
    // in a single call.
    while (!parts.Paint(rowsPerPicture + TrendGridModel::kSummaryRows)) {
    }
    pictures.push_back(parts.Take());
  }
  return pictures;
}

}  // namespace stellix
