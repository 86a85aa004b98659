#pragma once
// The chart tab's states for the screenshot tour (stellix_screenshots):
// two plans, the first selected (its prediction row on the chart), then a
// past row of its verification, then the plan manager opened over it by a
// double click on the plan list. Works on a main window after a load.

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTableView>
#include <QTreeView>
#include <functional>

#include "app/ProgramCore.h"
#include "plans/windows/ChartPage.h"
#include "plans/windows/PlanManagerWindow.h"

namespace stellix::test {

inline bool SaveChartTour(QWidget& window, ProgramCore& core, const QDir& out,
                          const std::function<bool(QWidget&, const QString&)>& save) {
  auto* page = window.findChild<ChartPage*>();
  if (!page) return false;
  core.plans.Load({"|A3B*2-C|12+8B|5C+342B+9GG6+E7|94+F5E7+C8BF+0G|B73E*036E", "|A+B|C*2|D-E|F+G|A*B"});
  page->ReloadPlans();
  auto* list = page->findChild<QTreeView*>(QStringLiteral("方案列表"));
  auto* grid = page->findChild<QTableView*>(QStringLiteral("验证高级表格"));
  list->setCurrentIndex(list->model()->index(0, 0));
  // The verification runs on a pool thread; the grid shows again with it.
  for (int wait = 0; grid->isHidden() && wait < 500; ++wait) QApplication::processEvents(QEventLoop::AllEvents, 10);
  bool ok = save(window, out.filePath(QStringLiteral("main-泄漏图-方案.png")));

  grid->setCurrentIndex(grid->model()->index(3, 0));
  QApplication::processEvents();
  ok &= save(window, out.filePath(QStringLiteral("main-泄漏图-往期.png")));

  const QPoint centre = list->visualRect(list->model()->index(0, 0)).center();
  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, list->viewport()->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &doubleClick);
  auto* manager = page->findChild<PlanManagerWindow*>();
  if (!manager) return false;
  QApplication::processEvents();
  ok &= save(*manager, out.filePath(QStringLiteral("plan-manager.png")));
  manager->reject();
  return ok;
}

}  // namespace stellix::test
