/*
 * Paints each cell as if neither selected nor focused, so the cell keeps its own colours, then
 * draws a highlight-coloured frame around a selected cell.
 */
#include "ui/CellColoursDelegate.h"

#include <QPainter>
#include <QPen>

namespace stellix::ui {

void CellColoursDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem plain(option);
  const bool selected = option.state & QStyle::State_Selected;
  plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  QStyledItemDelegate::paint(painter, plain, index);
  if (selected) {
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    // The one-pixel inset keeps the two-pixel pen inside the cell.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
  }
}

}  // namespace stellix::ui
