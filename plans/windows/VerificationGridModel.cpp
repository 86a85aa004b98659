/*
 * Shows a shared, read-only PlanVerification as a table. Each cell's text, optional text colour
 * and optional background come from the verification's rows. SetVerification swaps in the whole
 * result with a model reset.
 */
#include "plans/windows/VerificationGridModel.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

QColor ToQColor(const RgbColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

const QStringList& VerificationGridModel::HeaderTexts() {
  static const QStringList texts = {"开奖期号", "特码", "号", "肖", "头", "尾", "波", "算出号"};
  return texts;
}

VerificationGridModel::VerificationGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void VerificationGridModel::SetVerification(std::shared_ptr<const PlanVerification> verification) {
  beginResetModel();
  verification_ = std::move(verification);
  endResetModel();
}

int VerificationGridModel::rowCount(const QModelIndex& parent) const {
  // Without a verification (null) the grid is simply empty.
  if (parent.isValid() || !verification_) return 0;
  return static_cast<int>(verification_->rows.size());
}

int VerificationGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kVerificationColumns;
}

QVariant VerificationGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !verification_ || index.row() >= rowCount() || index.column() >= kVerificationColumns)
    return {};
  const VerificationCell& cell =
      verification_->rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole:
      return ui::ShownText(cell.text);
    case Qt::ForegroundRole:
      // A cell without its own colour returns an empty variant, so the view's palette colour
      // applies.
      return cell.textColour ? QVariant(ToQColor(*cell.textColour)) : QVariant();
    case Qt::BackgroundRole:
      return cell.background ? QVariant(ToQColor(*cell.background)) : QVariant();
    case Qt::TextAlignmentRole:
      // Column 0, the draw number, keeps the default alignment, while every other column is
      // centred.
      return index.column() == 0 ? QVariant() : QVariant(Qt::AlignCenter);
    default:
      return {};
  }
}

QVariant VerificationGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal display texts come from HeaderTexts; vertical headers and other roles fall to
  // the base class, which numbers rows from 1.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < HeaderTexts().size())
    return ui::ShownText(HeaderTexts()[section]);
  return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace stellix
