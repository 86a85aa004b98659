#pragma once
// The trend grid as a table: one row per draw of the range (oldest at the
// top), then the four summary rows; column 0 the period (or the summary's
// caption), then one column per item. A cell of an item that came out
// shows its label on a ball (BallColourRole says the ball's colour); every
// other draw cell shows the item's omission at that draw, in grey. The
// summary rows are bold on a pale yellow ground. The view and the printed
// grid both take these colours from the model.

#include <QAbstractTableModel>
#include <QColor>

#include <memory>

#include "stats/TrendGrid.h"

namespace stellix {

class TrendGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kSummaryRows = 4;
  // A QColor for the cell of an item that came out; nothing elsewhere.
  static constexpr int BallColourRole = Qt::UserRole;
  // True on the four summary rows.
  static constexpr int SummaryRole = Qt::UserRole + 1;
  // The colour of the balls of items that are not numbers (a number's ball
  // has its wave's colour).
  static QColor ItemBallColour();

  using QAbstractTableModel::QAbstractTableModel;

  void SetGrid(std::shared_ptr<const TrendGrid> grid);
  const TrendGrid* grid() const { return grid_.get(); }
  // The model column of an item (column 0 holds the periods).
  static int ItemColumn(std::size_t item) { return static_cast<int>(item) + 1; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QVariant SummaryData(int summaryRow, int column, int role) const;

  std::shared_ptr<const TrendGrid> grid_;
  std::vector<QColor> ballColours_;  // per item
  QStringList labels_;
};

}  // namespace stellix
