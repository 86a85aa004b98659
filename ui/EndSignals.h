#pragma once
// The signals that end a desktop program from outside: SIGTERM (a desktop
// session's logout, the system's shut-down, `kill`), SIGINT (Ctrl+C in the
// terminal) and SIGHUP (the terminal closed). Without a handler each ends
// the process at once, and whatever the player changed since the last store
// is lost. Here a signal only writes its number into a pipe (the one thing a
// handler may safely do); the window thread reads it through a socket
// notifier and emits endRequested, so the program ends the normal way:
// event loop left, settings written, workers stopped, data server ended.
//
// One object per program; its destructor restores the default handlers.

#include <QObject>

class QSocketNotifier;

namespace stellix::ui {

class EndSignals : public QObject {
  Q_OBJECT
 public:
  explicit EndSignals(QObject* parent = nullptr);
  ~EndSignals() override;
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The signal that asked for the end; 0 while none came.
  int received() const { return received_; }

 signals:
  // On the window thread, once for each signal that arrives.
  void endRequested(int signal);

 private:
  void ReadSignal();

  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;
};

}  // namespace stellix::ui
