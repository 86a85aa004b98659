/*
 * Keeps guarded pointers to the widgets that carry one shared event filter; Install prunes
 * destroyed entries before checking for duplicates, and eventFilter consumes right-button mouse
 * events and every context-menu event.
 */
#include "ui/RightClickBlocker.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <algorithm>

namespace stellix::ui {

RightClickBlocker& RightClickBlocker::Instance() {
  static RightClickBlocker* blocker = new RightClickBlocker;  // lives for the whole run
  return *blocker;
}

void RightClickBlocker::ForgetDestroyed() {
  // A QPointer turns null when its widget is destroyed, so this drops every dead entry.
  std::erase_if(registry_, [](const QPointer<QWidget>& entry) { return entry.isNull(); });
}

bool RightClickBlocker::IsRegistered(const QWidget* widget) const {
  return widget != nullptr && std::any_of(registry_.begin(), registry_.end(), [widget](const QPointer<QWidget>& entry) {
           return !entry.isNull() && entry.data() == widget;
         });
}

int RightClickBlocker::LiveCount() const {
  return static_cast<int>(std::count_if(registry_.begin(), registry_.end(),
                                        [](const QPointer<QWidget>& entry) { return !entry.isNull(); }));
}

bool RightClickBlocker::Install(QWidget* widget) {
  if (widget == nullptr) return false;
  // Pruning first keeps a new widget at a destroyed one's address from matching a stale entry.
  ForgetDestroyed();
  if (IsRegistered(widget)) return false;
  widget->installEventFilter(this);
  registry_.emplace_back(widget);
  return true;
}

int RightClickBlocker::InstallOnTree(QWidget* root) {
  if (root == nullptr) return 0;
  // The root counts only when newly added, but its children are walked either way, so widgets
  // created later under a known parent are still found.
  int added = Install(root) ? 1 : 0;
  // Depth first, as the browser's widgets nest.
  for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) added += InstallOnTree(child);
  return added;
}

bool RightClickBlocker::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
      break;
    case QEvent::ContextMenu:
      return true;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace stellix::ui
