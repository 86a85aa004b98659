/*
 * Runs the welcome dialog's connection: the first show starts it, the decision comes back to the
 * window thread and sets the notice box and the enter button, and the button's caption decides
 * whether a click repeats the connection or accepts. A start failure set beforehand stands in for
 * the connection's decision. done() turns the button's state and any admission seen into the
 * outcome and cancels a running connection.
 */
#include "app/WelcomeWindow.h"

#include <QPointer>

#include "app/Notice.h"
#include "ui/ProjectContacts.h"
#include "ui_WelcomeWindow.h"

namespace stellix {

namespace {

const QString kRetryCaption = QStringLiteral("重新登陆");
const QString kEnterCaption = QStringLiteral("进入软件");

}  // namespace

WelcomeWindow::WelcomeWindow(QString server, QString versionCaption, QWidget* parent)
    : QDialog(parent),
      server_(std::move(server)),
      versionCaption_(std::move(versionCaption)),
      ui_(std::make_unique<Ui::WelcomeWindow>()) {
  ui_->setupUi(this);
  setFixedSize(537, 351);
  setModal(true);
  ui_->超级链接框1->setText(
      QStringLiteral("<a href=\"%1\">点此进入下载网站，%2</a>").arg(ui::kDownloadSite, ui::kSupportContact));
  connect(ui_->进入软件, &QPushButton::clicked, this, [this] {
    // Only a failed decision sets this caption; the button stays disabled until the next decision
    // enables it again.
    if (ui_->进入软件->text() == kRetryCaption) {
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

WelcomeWindow::~WelcomeWindow() = default;  // the connection is cancelled and waited for

void WelcomeWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show connects; hiding and showing the dialog again repeats no request.
  if (started_) return;
  started_ = true;
  Connect();
}

void WelcomeWindow::Connect() {
  connection_.reset();  // a finished one: its worker has ended
  if (!startFailure_.isEmpty()) {
    NoticeDecision failed;
    failed.outcome = NoticeOutcome::Failed;
    failed.text = startFailure_.toStdString();
    OnDecision(failed);
    return;
  }
  // The callback runs on the worker and may outlive the window; the queued call checks the guarded
  // pointer on the window thread, so a decision arriving after the window has gone is dropped.
  QPointer<WelcomeWindow> self(this);
  connection_ = std::make_unique<DataServerConnection>(server_.toStdString(), versionCaption_.toStdString(),
                                                       [self](NoticeDecision decision) {
                                                         // On the connection's worker: hand the decision to the window
                                                         // thread.
                                                         QMetaObject::invokeMethod(
                                                             self,
                                                             [self, decision = std::move(decision)] {
                                                               if (self) self->OnDecision(decision);
                                                             },
                                                             Qt::QueuedConnection);
                                                       });
}

void WelcomeWindow::OnDecision(const NoticeDecision& decision) {
  const QString text = QString::fromStdString(decision.text);
  switch (decision.outcome) {
    case NoticeOutcome::Blocked:
      // An older version that must update: the only way on is to leave.
      ui_->编辑框1->setPlainText(text);
      ui_->进入软件->setText(kEnterCaption);
      ui_->进入软件->setEnabled(false);
      break;
    case NoticeOutcome::Admitted:
      ui_->编辑框1->setPlainText(text);
      ui_->进入软件->setText(kEnterCaption);
      ui_->进入软件->setEnabled(true);
      // The signal goes out at most once per dialog.
      if (!wasAdmitted_) {
        wasAdmitted_ = true;
        emit admitted(QString::fromStdString(decision.sponsorAddress));
      }
      break;
    case NoticeOutcome::Failed:
      ui_->编辑框1->setPlainText(text);
      ui_->进入软件->setText(kRetryCaption);
      ui_->进入软件->setEnabled(true);
      break;
  }
}

void WelcomeWindow::done(int result) {
  // The button is disabled after a blocked notice and during a retry, so closing then counts as
  // quitting; otherwise an earlier admission makes the outcome Admitted even when the dialog is
  // closed without clicking 进入软件.
  if (quitRequested_ || !ui_->进入软件->isEnabled()) {
    outcome_ = Outcome::Quit;
  } else {
    outcome_ = wasAdmitted_ ? Outcome::Admitted : Outcome::Failed;
  }
  if (connection_) connection_->Cancel();
  QDialog::done(result);
}

}  // namespace stellix
