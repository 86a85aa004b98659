/*
 * Serves a flat Qt table of SearchRow values to a view. rowCount and columnCount answer only for
 * the invisible root, so the view never looks for child rows. data turns each field of a row into
 * display text, and headerData translates the heads held in kColumns. InsertTop puts each new row
 * at index 0 inside begin/endInsertRows, so an attached view shifts the older rows down instead of
 * resetting. Clear resets the whole model.
 */
#include "search/windows/FoundFormulaModel.h"

#include <array>

#include "search/ChanceTally.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

namespace {
struct ColumnHead {
  const char* header;
  int width;
};
// headerData and ColumnWidth index this array by the Column enum, so its entries must stay in
// kFormula..kMissRun order.
constexpr std::array<ColumnHead, FoundFormulaModel::kColumnCount> kColumns = {{
    {"搜索出的公式", 160},
    {"准确率", 50},
    {"机会水平", 64},
    {"p", 50},
    {"下期参考", 300},
    {"连对", 50},
    {"连错", 50},
}};
}  // namespace

int FoundFormulaModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FoundFormulaModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant FoundFormulaModel::data(const QModelIndex& index, int role) const {
  // Every role but DisplayRole gets an empty QVariant. The row bound keeps Row from reading past
  // rows_.
  if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount()) return {};
  const SearchRow& row = Row(index.row());
  switch (index.column()) {
    case kFormula:
      return QString::fromStdString(row.formula);
    case kAccuracy:
      return QString::fromStdString(row.accuracyText);
    case kChance:
      // A row without a chance level leaves both this column and the p column blank, so a p-value
      // never shows on its own.
      return row.chance ? QString::fromStdString(ChancePercentText(*row.chance)) : QString();
    case kPValue:
      return row.chance ? QString::fromStdString(ShortPValueText(row.pValue)) : QString();
    case kNext:
      return ui::ShownText(row.next);
    case kHitRun:
      return QString::number(row.hitRun);
    case kMissRun:
      return QString::number(row.missRun);
    default:
      return {};
  }
}

QVariant FoundFormulaModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) return {};
  return ui::Tr(kColumns[static_cast<std::size_t>(section)].header);
}

// There is no range check here. The caller must pass 0..kColumnCount-1, as SetColumnWidths does.
int FoundFormulaModel::ColumnWidth(int column) { return kColumns[static_cast<std::size_t>(column)].width; }

void FoundFormulaModel::InsertTop(const SearchRow& row) {
  beginInsertRows({}, 0, 0);
  rows_.insert(rows_.begin(), row);
  endInsertRows();
}

void FoundFormulaModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

}  // namespace stellix
