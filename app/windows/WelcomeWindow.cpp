#include "app/windows/WelcomeWindow.h"

#include "app/Notice.h"
#include "ui/ProjectContacts.h"
#include "ui_WelcomeWindow.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

namespace {

// Functions, not constants: the captions follow the language installed at start.
QString RetryCaption() { return ui::Tr("重新登陆"); }
QString EnterCaption() { return ui::Tr("进入软件"); }

}  // namespace

WelcomeWindow::WelcomeWindow(QString server, QString versionCaption, QWidget* parent)
    : QDialog(parent),
      server_(std::move(server)),
      versionCaption_(std::move(versionCaption)),
      timeoutSeconds_(kConnectionTimeoutSeconds),
      ui_(std::make_unique<Ui::WelcomeWindow>()) {
  ui_->setupUi(this);
  setFixedSize(537, 351);
  setModal(true);
  ui_->超级链接框1->setText(
      ui::Tr("<a href=\"%1\">点此进入下载网站，%2</a>").arg(ui::kDownloadSite, ui::kSupportContact));
  connect(ui_->进入软件, &QPushButton::clicked, this, [this] {
    if (ui_->进入软件->text() == RetryCaption()) {
      // The failure text stays while both requests are repeated.
      ui_->进入软件->setEnabled(false);
      Connect();
      return;
    }
    accept();
  });
  connect(ui_->退出, &QPushButton::clicked, this, [this] {
    quitRequested_ = true;
    reject();
  });
}

WelcomeWindow::~WelcomeWindow() = default;  // the road cancels the connection and waits for it

void WelcomeWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  Connect();
}

void WelcomeWindow::Connect() {
  if (!startFailure_.isEmpty()) {
    // The program's own data server did not start: there is nothing to
    // connect to, and a retry says so again.
    NoticeDecision failed;
    failed.outcome = NoticeOutcome::Failed;
    failed.text = startFailure_.toStdString();
    OnDecision(failed);
    return;
  }
  const std::string server = server_.toStdString();
  const std::string version = versionCaption_.toStdString();
  const int timeoutSeconds = timeoutSeconds_;
  connection_.Run<NoticeDecision>(
      [server, version, timeoutSeconds](std::stop_token stop) {
        return ConnectToDataServer(server, version, stop, timeoutSeconds);
      },
      [this](NoticeDecision decision) { OnDecision(decision); },
      // Whatever breaks on the way (a conversion, memory) is a failed
      // connection, offered again as one.
      [this, version](const std::string&) { OnDecision(DecideNotice({}, version)); });
}

void WelcomeWindow::OnDecision(const NoticeDecision& decision) {
  const QString text = QString::fromStdString(decision.text);
  switch (decision.outcome) {
    case NoticeOutcome::Blocked:
      // An older version that must update: the only way on is to leave.
      ui_->编辑框1->setPlainText(text);
      ui_->进入软件->setText(EnterCaption());
      ui_->进入软件->setEnabled(false);
      break;
    case NoticeOutcome::Admitted:
      ui_->编辑框1->setPlainText(text);
      ui_->进入软件->setText(EnterCaption());
      ui_->进入软件->setEnabled(true);
      if (!wasAdmitted_) {
        wasAdmitted_ = true;
        emit admitted(QString::fromStdString(decision.sponsorAddress));
      }
      break;
    case NoticeOutcome::Failed:
      ui_->编辑框1->setPlainText(text);
      ui_->进入软件->setText(RetryCaption());
      ui_->进入软件->setEnabled(true);
      break;
  }
}

void WelcomeWindow::done(int result) {
  if (quitRequested_ || !ui_->进入软件->isEnabled()) {
    outcome_ = Outcome::Quit;
  } else {
    outcome_ = wasAdmitted_ ? Outcome::Admitted : Outcome::Failed;
  }
  connection_.Cancel();
  QDialog::done(result);
}

}  // namespace stellix
