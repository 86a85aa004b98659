#pragma once
// Grid cells keep their own text and background colours when they are
// selected or current (the draw grid's wave colours, the verification
// grid's prediction row and marks): the selection is marked by a frame in
// the highlight colour instead of the selection fill that would hide them.

#include <QStyledItemDelegate>

namespace stellix::ui {

class CellColoursDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace stellix::ui
