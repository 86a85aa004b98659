#include "ui/SponsorPanel.h"

#include <QCoreApplication>
#include <QWebEngineView>
#include <QtGlobal>

#include <unistd.h>

#include "app/Notice.h"
#include "ui/RightClickBlocker.h"

namespace stellix::ui {

void SponsorPanel::PrepareWebEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
}

SponsorPanel::SponsorPanel(QWebEngineView* browser, QObject* parent) : QObject(parent), browser_(browser) {
  connect(browser_, &QWebEngineView::loadFinished, this, [this](bool ok) {
    RightClickBlocker::Instance().InstallOnTree(browser_);
    emit navigationCompleted(ok);
  });
}

bool SponsorPanel::ShowSponsor(const QString& address) {
  const QByteArray utf8 = address.toUtf8();
  if (!IsWebAddress(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))) return false;
  const QUrl url(address);
  if (!url.isValid()) return false;
  browser_->setUrl(url);
  return true;
}

}  // namespace stellix::ui
