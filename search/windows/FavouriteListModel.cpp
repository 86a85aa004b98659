/*
 * Shows the stored favourites as a flat table model for a tree view: one row per favourite, a
 * check box on the formula column and five columns whose headers and widths come from kColumns.
 * SetFavourites reloads every row in reverse order and clears all check marks. ShowSince later
 * fills the 收藏后 column through a caller-given function and repaints only that column. setData
 * accepts only check state changes, so check marks are the only thing a user can edit.
 */
#include "search/windows/FavouriteListModel.h"
#include "ui/ProgramLanguage.h"

#include <array>

namespace stellix {

namespace {
struct ColumnHead {
  const char* header;
  int width;
};
// The entries follow the Column enum's order, because headerData and ColumnWidth index them by
// column.
constexpr std::array<ColumnHead, FavouriteListModel::kColumnCount> kColumns = {{
    {"计算公式", 200},
    {"公式类型", 80},
    {"值", 30},
    {"收藏日", 80},
    {"收藏后", 320},
}};
}  // namespace

int FavouriteListModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has children, which keeps the model flat.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FavouriteListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant FavouriteListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  // Only the formula column carries a check state, and only for the check state role.
  if (role == Qt::CheckStateRole && index.column() == kFormula) return row.checked ? Qt::Checked : Qt::Unchecked;
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kFormula:
      return QString::fromStdString(row.favourite.formula);
    case kCategory:
      return ui::ShownText(row.favourite.category);
    case kCount:
      return QString::fromStdString(row.favourite.count);
    case kSavedOn:
      return QString::fromStdString(row.favourite.savedOn);
    case kSince:
      return ui::ShownText(row.since);
    default:
      return {};
  }
}

bool FavouriteListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Every other column, role or row is refused, so check marks stay the only editable data.
  if (!index.isValid() || index.row() >= rowCount() || index.column() != kFormula || role != Qt::CheckStateRole) {
    return false;
  }
  // Any value other than Qt::Checked, partly checked included, clears the mark.
  rows_[static_cast<std::size_t>(index.row())].checked = value.toInt() == Qt::Checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags FavouriteListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == kFormula) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant FavouriteListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  // Header texts are translated when they are asked for.
  return ui::Tr(kColumns[static_cast<std::size_t>(section)].header);
}

// The column is used as an index without a range check.
int FavouriteListModel::ColumnWidth(int column) { return kColumns[static_cast<std::size_t>(column)].width; }

void FavouriteListModel::SetFavourites(const std::vector<FavouriteFormula>& favourites) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(favourites.size());
  // Walking backwards puts the last favourite given at the top, so A, B, C are listed as C, B, A.
  // The since text stays empty until ShowSince runs.
  for (auto it = favourites.rbegin(); it != favourites.rend(); ++it) rows_.push_back(Row{*it, false, {}});
  endResetModel();
}

void FavouriteListModel::ShowSince(const std::function<std::string(const FavouriteFormula&)>& since) {
  for (Row& row : rows_) row.since = since(row.favourite);
  // A single signal covers the column from the top row to the bottom one; an empty list emits
  // nothing.
  if (!rows_.empty()) emit dataChanged(index(0, kSince), index(rowCount() - 1, kSince), {Qt::DisplayRole});
}

}  // namespace stellix
