/*
 * Makes the 说明 window: a top-level window over its parent whose only content is a borderless text
 * browser, refilled with the guide's HTML on each ShowGuide call, which also brings the window to
 * the front.
 */
#include "app/windows/HelpPage.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/windows/HelpText.h"
#include "draws/DrawHistory.h"

namespace stellix {

HelpPage::HelpPage(const DrawHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("说明页"));
  setWindowTitle(HelpText::tr("说明"));
  browser_->setObjectName(QStringLiteral("说明浏览框"));
  // The contents list links to anchors of the text; nothing leaves the window.
  browser_->setOpenExternalLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(760, 640);
}

void HelpPage::ShowGuide() {
  // The browser's previous HTML is replaced whole, so reopening shows the examples for whatever
  // draw is newest now.
  browser_->setHtml(HelpText::Html(*history_.Snapshot(), *history_.CurrentTable()));
  show();
  raise();
  activateWindow();
}

}  // namespace stellix
