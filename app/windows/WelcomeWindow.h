#pragma once
// The window "欢迎使用": contacts the data server on a worker (the visit
// request, then the notice), shows the notice and applies the version rule
// (DecideNotice). The window stays responsive while both requests run.
//
// Leaving the window while 进入软件 is disabled (connecting, blocked) or by
// 退出 means the program ends; otherwise the main window is used: admitted
// (the first load runs) or failed (no load).

#include <QDialog>
#include <QString>

#include <memory>

#include "ui/WorkerRoad.h"

namespace Ui {
class WelcomeWindow;
}

namespace stellix {

struct NoticeDecision;

class WelcomeWindow : public QDialog {
  Q_OBJECT
 public:
  enum class Outcome { Quit, Admitted, Failed };

  WelcomeWindow(QString server, QString versionCaption, QWidget* parent);
  ~WelcomeWindow() override;

  // The program's own data server did not start: instead of contacting a
  // server, the window (and every retry) shows this text as its failure.
  // Call before the window is shown.
  void ShowStartFailure(const QString& text) { startFailure_ = text; }

  // The time-out of the whole connection step, in seconds (at least 1);
  // kConnectionTimeoutSeconds unless a test shortens it. Call before the
  // window is shown.
  void SetConnectionTimeout(int seconds) { timeoutSeconds_ = seconds; }

  // What leaving the window means (valid once it has closed).
  Outcome outcome() const { return outcome_; }

 signals:
  // The notice admitted the user; `sponsorAddress` is empty or an http(s)
  // address. Emitted once, while the window is still open.
  void admitted(const QString& sponsorAddress);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void Connect();
  void OnDecision(const NoticeDecision& decision);

  QString server_;
  QString versionCaption_;
  QString startFailure_;
  int timeoutSeconds_;
  std::unique_ptr<Ui::WelcomeWindow> ui_;
  bool started_ = false;
  bool wasAdmitted_ = false;
  bool quitRequested_ = false;
  Outcome outcome_ = Outcome::Quit;
  WorkerRoad connection_{this};  // the visit and the notice requests
};

}  // namespace stellix
