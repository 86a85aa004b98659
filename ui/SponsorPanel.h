#pragma once
// The sponsor panel of the about page: the browser box 超文本浏览框1 shows
// the sponsor page the notice names. Only http(s) addresses are loaded;
// after every completed navigation the right-click blocker is installed on
// the browser and the inner widgets it has created since. The page may open
// no JavaScript dialog (alert, confirm, prompt, before-unload).

#include <QObject>
#include <QString>

class QWebEngineView;

namespace stellix::ui {

class SponsorPanel : public QObject {
  Q_OBJECT
 public:
  // Call before the QApplication is created: WebEngine shares OpenGL
  // contexts, and Chromium cannot run its sandbox as root, so the sandbox
  // is switched off when (and only when) the process runs as root.
  static void PrepareWebEngine();

  SponsorPanel(QWebEngineView* browser, QObject* parent);

  // Loads the address when it is an http(s) one; false (nothing loaded)
  // otherwise.
  bool ShowSponsor(const QString& address);

 signals:
  // After a completed navigation, once the blocker is installed.
  void navigationCompleted(bool ok);

 private:
  QWebEngineView* browser_;
};

}  // namespace stellix::ui
