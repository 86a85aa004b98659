#pragma once
// The rows of the favourites list (找公式列表框1): the stored favourites of
// the current kind and category, each with a check box in front, and the
// columns 计算公式, 公式类型, 值, 收藏日 (the day it was saved) and 收藏后 (how
// it did on the draws since). Check marks last until the next reload.

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "domain/StoredRecords.h"

namespace stellix {

class FavouriteListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kFormula, kCategory, kCount, kSavedOn, kSince, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Lists `favourites` each as a new top row, so the list shows them in
  // the reverse of the order given; every check mark is cleared.
  void SetFavourites(const std::vector<FavouriteFormula>& favourites);
  // Fills the column 收藏后 of every row with since(favourite).
  void ShowSince(const std::function<std::string(const FavouriteFormula&)>& since);
  const FavouriteFormula& Favourite(int row) const { return rows_[static_cast<std::size_t>(row)].favourite; }
  bool Checked(int row) const { return rows_[static_cast<std::size_t>(row)].checked; }

  static int ColumnWidth(int column);

 private:
  struct Row {
    FavouriteFormula favourite;
    bool checked = false;
    std::string since;  // 收藏后
  };
  std::vector<Row> rows_;  // rows_[0] is the top row
};

}  // namespace stellix
