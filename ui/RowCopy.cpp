/*
 * Builds tab-separated text from a view's selected rows and binds it to Copy through an action the
 * view owns.
 */
#include "ui/RowCopy.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QStringList>

#include <algorithm>

namespace stellix::ui {

QString SelectedRowsText(const QAbstractItemView& view) {
  const QAbstractItemModel* model = view.model();
  const QItemSelectionModel* selection = view.selectionModel();
  if (model == nullptr || selection == nullptr) return {};
  QList<int> rows;
  for (const QModelIndex& index : selection->selectedIndexes()) {
    // selectedIndexes gives one index per selected cell, so each row is kept once and then sorted:
    // cells picked in rows 5 then 2 give lines for rows 2 and 5.
    if (!rows.contains(index.row())) rows.append(index.row());
  }
  std::sort(rows.begin(), rows.end());
  QString text;
  for (int row : rows) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) {
      cells.append(model->index(row, column).data(Qt::DisplayRole).toString());
    }
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

void AddRowCopy(QAbstractItemView& view) {
  auto* copy = new QAction(&view);
  copy->setShortcut(QKeySequence::Copy);
  // WidgetShortcut fires only while this view has focus, so several lists do not compete for
  // Ctrl+C.
  copy->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(copy, &QAction::triggered, &view, [&view] {
    const QString text = SelectedRowsText(view);
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
  });
  view.addAction(copy);
}

}  // namespace stellix::ui
