/*
 * Adds the statistics and trend pages to a tab widget and refreshes a page each time its tab
 * becomes current. Refresh updates both pages at once.
 */
#include "stats/windows/StatsTabs.h"

#include <QTabWidget>

#include "stats/windows/StatisticsPage.h"
#include "stats/windows/TrendPage.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

StatsTabs::StatsTabs(QTabWidget& tabs, DrawHistory& history) : QObject(&tabs) {
  // The pages are created without a parent; addTab reparents each one to the tab widget.
  statistics_ = new StatisticsPage(history);
  statistics_->setObjectName(QStringLiteral("号码统计页"));
  trend_ = new TrendPage(history);
  trend_->setObjectName(QStringLiteral("走势图页"));
  tabs.addTab(statistics_, ui::Tr("号码统计"));
  tabs.addTab(trend_, ui::Tr("走势图"));
  connect(&tabs, &QTabWidget::currentChanged, this, [this, &tabs](int index) {
    // Switching to a tab recomputes that page, so the page shows the history as it is when opened.
    if (tabs.widget(index) == statistics_) statistics_->Refresh();
    if (tabs.widget(index) == trend_) trend_->Refresh();
  });
}

void StatsTabs::Refresh() {
  statistics_->Refresh();
  trend_->Refresh();
}

}  // namespace stellix
