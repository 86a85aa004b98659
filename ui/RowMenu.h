#pragma once
// A right-click menu item on a list: the menu (objectName "行菜单") opens
// over a row and the item, when chosen, acts on that row. Used to send a
// listed or stored formula to another page ("回测此公式").

#include <QString>
#include <functional>

class QAbstractItemView;

namespace stellix::ui {

void AddRowMenuItem(QAbstractItemView& view, const QString& caption, std::function<void(int row)> chosen);

}  // namespace stellix::ui
