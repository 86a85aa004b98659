#pragma once
// How the trend grid is painted: a delegate paints each cell (the ball of an
// item that came out, an omission, a summary figure), and the lines that join
// the balls of a single-valued kind from row to row are painted over the
// cells, then their balls again on top. The view and the saved picture use
// the same painting, so the picture looks like the grid.

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <vector>

class QImage;

namespace stellix {

class TrendGridModel;

class TrendBallDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The lines between the balls of draw rows first..last (model rows) and the
// balls at their ends; cellRect gives a cell's rectangle in the painter's
// coordinates. Nothing for 平码, which has six balls a row.
void PaintTrendLines(QPainter& painter, const TrendGridModel& model, const QAbstractItemDelegate& delegate, int first,
                     int last, const std::function<QRect(int row, int column)>& cellRect);

class TrendGridView : public QTableView {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 22;
  static constexpr int kPeriodWidth = 70;
  static constexpr int kItemWidth = 26;

  explicit TrendGridView(QWidget* parent = nullptr);
  void setModel(QAbstractItemModel* model) override;
  // Column widths and row heights for the model's grid; call after a reset.
  void LayOut();
  // The 期号 column that stays in view while the grid scrolls sideways: a
  // view of the same model showing only that column, laid over the left
  // edge and scrolled up and down with the grid.
  QTableView* frozenColumn() const { return frozen_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  void PlaceFrozenColumn();

  QTableView* frozen_ = nullptr;
};

// The whole grid as pictures: the header row, every draw row and the summary
// rows, in parts of at most `rowsPerPicture` draw rows each (a picture of
// every row of a long history at once would take hundreds of megabytes); the
// summary rows close the last part. A part is painted a few rows at a time
// (Paint), so the window thread that paints it stays free between the steps,
// and only the part being painted is held.
class TrendPictureParts {
 public:
  TrendPictureParts(const TrendGridModel& model, const QAbstractItemDelegate& delegate, int rowsPerPicture);

  // The number of parts; none without a grid.
  int Count() const { return count_; }
  // Paints up to `rows` more rows of the current part; true once the part
  // is whole, which Take then hands over (the next Paint starts the next
  // part).
  bool Paint(int rows);
  QImage Take();
  // Parts handed over so far.
  int Done() const { return done_; }

 private:
  void Begin();
  void Finish();

  const TrendGridModel& model_;
  const QAbstractItemDelegate& delegate_;
  int rowsPerPicture_;
  int draws_ = 0;
  int count_ = 0;
  int done_ = 0;
  int first_ = 0;  // the first draw row of the current part
  int next_ = -1;  // the next row to paint, -1 before the part began
  QImage picture_;
};

// Every part at once (the tests' way to look at the parts).
std::vector<QImage> RenderTrendGrid(const TrendGridModel& model, const QAbstractItemDelegate& delegate,
                                    int rowsPerPicture);

}  // namespace stellix
