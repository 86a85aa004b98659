#pragma once
// Swallows right mouse clicks on the sponsor browser: an event filter that
// drops right-button press, release and double click and the context-menu
// event, so the page never sees a right click and the browser never shows
// its menu. Left clicks, the wheel and keys pass.
//
// One process-wide registry remembers the widgets the filter is installed
// on, so a walk after every completed navigation installs it only on the
// inner widgets the browser has created since. The registry holds guarded
// pointers and forgets widgets that were destroyed: a registry of raw
// addresses would take a new inner widget that happens to reuse a destroyed
// one's address for a known one and skip it, and that page would show its
// menu again.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace stellix::ui {

class RightClickBlocker : public QObject {
  Q_OBJECT
 public:
  // The process-wide blocker and its registry, created on first use.
  static RightClickBlocker& Instance();

  // Installs the filter on `root` and on every descendant widget not yet in
  // the registry; returns how many widgets were added.
  int InstallOnTree(QWidget* root);
  // Installs the filter on one widget unless it is registered already.
  bool Install(QWidget* widget);
  bool IsRegistered(const QWidget* widget) const;
  // Widgets registered and still alive.
  int LiveCount() const;

  // Public so a test can hand it events directly; Qt calls it for every
  // event of a registered widget.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RightClickBlocker() = default;
  void ForgetDestroyed();

  std::vector<QPointer<QWidget>> registry_;
};

}  // namespace stellix::ui
