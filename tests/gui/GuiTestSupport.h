#pragma once
// Helpers shared by the window tests: a main that prepares WebEngine before
// the application exists, waiting on the event loop, and answering the
// modal windows a click opens.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ui/FontFaces.h"
#include "ui/SponsorPanel.h"

namespace stellix::test {

// Spins the event loop until `condition` holds; false at the time-out.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(5);
  }
  return true;
}

// Runs `act` on the next modal widget of type W as soon as it is shown
// (from inside the nested event loop of its exec()).
template <typename W>
void WhenModalShown(std::function<void(W*)> act, int timeoutMs = 30000) {
  auto* timer = new QTimer;
  auto* elapsed = new QElapsedTimer;
  elapsed->start();
  QObject::connect(timer, &QTimer::timeout, [timer, elapsed, act, timeoutMs] {
    if (auto* modal = qobject_cast<W*>(QApplication::activeModalWidget()); modal != nullptr && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete elapsed;
      act(modal);
      return;
    }
    if (elapsed->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      delete elapsed;
    }
  });
  timer->start(10);
}

// Runs `act` once `ready` holds, checked from the event loop every 10 ms
// (also from inside a modal window's exec()); gives up after the time-out.
inline void WhenReady(std::function<bool()> ready, std::function<void()> act, int timeoutMs = 30000) {
  auto* timer = new QTimer;
  auto* elapsed = new QElapsedTimer;
  elapsed->start();
  QObject::connect(timer, &QTimer::timeout, [timer, elapsed, ready, act, timeoutMs] {
    const bool go = ready();
    if (go || elapsed->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      delete elapsed;
      if (go) act();
    }
  });
  timer->start(10);
}

// Closes the next message box with OK, remembering its title and text.
inline void AnswerNextMessage(QString* title, QString* text) {
  WhenModalShown<QMessageBox>([title, text](QMessageBox* box) {
    if (title != nullptr) *title = box->windowTitle();
    if (text != nullptr) *text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
}

}  // namespace stellix::test

// A test main whose QApplication is created after WebEngine is prepared
// (shared OpenGL contexts; no sandbox as root).
#define STELLIX_GUI_TEST_MAIN(TestClass)           \
  int main(int argc, char** argv) {                \
    stellix::ui::SponsorPanel::PrepareWebEngine(); \
    QApplication app(argc, argv);                  \
    stellix::ui::InstallProgramFonts();            \
    TestClass test;                                \
    return QTest::qExec(&test, argc, argv);        \
  }
