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

#include <QDialog>

#include <functional>
#include <memory>

#include "ui/FontFaces.h"
#include "ui/FileQuestion.h"
#include "ui/SponsorPanel.h"

namespace stellix::test {

// The control of type W named `name` under `root`. A missing control ends
// the test program with its name: a renamed or retyped control never lets
// a test pass without looking at it.
template <typename W>
W* Find(const QObject& root, const char* name) {
  W* found = root.findChild<W*>(QString::fromUtf8(name));
  if (found == nullptr) qFatal("no control %s under %s", name, qPrintable(root.objectName()));
  return found;
}

// Spins the event loop until `condition` holds; false at the time-out. The
// one way the window tests wait for something to arrive.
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

// Delivers every report already queued for the window thread. After a
// worker has ended (its Wait has returned), nothing it reported is still
// on its way once this returns: a test that checks that nothing more
// arrives waits for the worker, then drains.
inline void DrainEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Runs `act` on the next modal widget of type W as soon as it is shown
// (from inside the nested event loop of its exec()); gives up after the
// time-out, or at once when `cancelled` is set. The one seam through which
// the window tests answer modal windows and message boxes.
template <typename W>
void WhenModalShown(std::function<void(W*)> act, int timeoutMs = 30000,
                    std::shared_ptr<const bool> cancelled = nullptr) {
  auto* timer = new QTimer;
  auto* elapsed = new QElapsedTimer;
  elapsed->start();
  QObject::connect(timer, &QTimer::timeout, [timer, elapsed, act, timeoutMs, cancelled] {
    const bool over = (cancelled && *cancelled) || elapsed->elapsed() > timeoutMs;
    auto* modal = over ? nullptr : qobject_cast<W*>(QApplication::activeModalWidget());
    if (!over && (modal == nullptr || !modal->isVisible())) return;
    timer->stop();
    timer->deleteLater();
    delete elapsed;
    if (modal != nullptr) act(modal);
  });
  timer->start(10);
}

// Answers the next modal dialog while it lives, and remembers its title,
// its text (a message box's) and how many it answered.
class ModalCatcher {
 public:
  // Answers the next modal dialog of any kind, or only the next message box.
  explicit ModalCatcher(std::function<void(QDialog&)> answer, bool messageBoxesOnly = false) {
    auto act = [state = state_, answer = std::move(answer)](QDialog* dialog) {
      state->title = dialog->windowTitle();
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) state->text = box->text();
      ++state->seen;
      answer(*dialog);
    };
    const std::shared_ptr<const bool> gone(state_, &state_->gone);
    if (messageBoxesOnly) {
      WhenModalShown<QMessageBox>(act, 30000, gone);
    } else {
      WhenModalShown<QDialog>(act, 30000, gone);
    }
  }
  ~ModalCatcher() { state_->gone = true; }
  ModalCatcher(const ModalCatcher&) = delete;
  ModalCatcher& operator=(const ModalCatcher&) = delete;

  // Accepts the next message box with its OK button (a modal window open
  // beneath it is left alone).
  static ModalCatcher ClickOk() {
    return ModalCatcher(
        [](QDialog& dialog) {
          auto& box = static_cast<QMessageBox&>(dialog);
          QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        },
        true);
  }
  QString title() const { return state_->title; }
  QString text() const { return state_->text; }
  int seen() const { return state_->seen; }

 private:
  struct State {
    QString title;
    QString text;
    int seen = 0;
    bool gone = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The next question for a file, to write or to open, is answered with `path`.
inline void AnswerFileDialog(const QString& path) { ui::AnswerNextFileQuestion(path); }

// What a modal message box showed.
struct ShownMessage {
  QString title;
  QString text;
};

// Runs `action`, answers the first message box it opens with OK and returns
// what the box showed (empty when none opened within two seconds).
inline ShownMessage AnswerMessageBox(const std::function<void()>& action) {
  const ModalCatcher ok = ModalCatcher::ClickOk();
  action();
  WaitUntil([&ok] { return ok.seen() > 0; }, 2000);
  return {ok.title(), ok.text()};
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
