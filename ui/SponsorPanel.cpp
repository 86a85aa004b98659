#include "ui/SponsorPanel.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtGlobal>

#include <unistd.h>

#include "app/Notice.h"
#include "ui/RightClickBlocker.h"

namespace stellix::ui {

namespace {

// A sponsor page shows itself and nothing more: no alert, confirm or prompt
// box (a page calling alert() in a loop would cover the whole program with
// modal boxes), and no "leave this page?" box, so it can never keep the
// user from the program. An alert returns at once, a confirm is declined and
// a prompt cancelled, as if the user had closed each box; before leaving, the
// page asks through javaScriptConfirm with WebEngine's own fixed question,
// which is answered "leave" so that no page can hold on to the panel.
class SponsorWebPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString& message) override { return message == LeaveQuestion(); }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

 private:
  static QString LeaveQuestion() {
    return QCoreApplication::translate("QWebEnginePage",
                                       "Are you sure you want to leave this page? Changes that you made may not be "
                                       "saved.");
  }
};

}  // namespace

void SponsorPanel::PrepareWebEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
}

SponsorPanel::SponsorPanel(QWebEngineView* browser, QObject* parent) : QObject(parent), browser_(browser) {
  browser_->setPage(new SponsorWebPage(browser_));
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
