/*
 * Switches a view to custom context menus and, on each request, shows a one-item menu over the
 * clicked row, calling the handler with that row when the item is chosen.
 */
#include "ui/RowMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>

namespace stellix::ui {

void AddRowMenuItem(QAbstractItemView& view, const QString& caption, std::function<void(int row)> chosen) {
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&view, &QWidget::customContextMenuRequested, &view,
                   [&view, caption, chosen = std::move(chosen)](const QPoint& at) {
                     const QModelIndex index = view.indexAt(at);
                     // A right click on empty space below the rows opens nothing.
                     if (!index.isValid()) return;
                     QMenu menu(&view);
                     menu.setObjectName(QStringLiteral("行菜单"));
                     QAction* item = menu.addAction(caption);
                     if (menu.exec(view.viewport()->mapToGlobal(at)) == item) chosen(index.row());
                   });
}

}  // namespace stellix::ui
