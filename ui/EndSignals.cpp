#include "ui/EndSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace stellix::ui {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's two ends; the handler writes to [1]. A process has one set of
// handlers, so one pipe.
int endPipe[2] = {-1, -1};

extern "C" void WriteSignalToPipe(int signal) {
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // The pipe is non-blocking: a signal arriving while the pipe is full is
  // one too many, since the first already ends the program.
  (void)!write(endPipe[1], &number, 1);
  errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
  if (pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("stellix: no pipe for the end signals");
    return;
  }
  notifier_ = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::ReadSignal);
  struct sigaction action = {};
  action.sa_handler = WriteSignalToPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals() {
  if (notifier_ == nullptr) return;
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
  delete notifier_;
  close(endPipe[0]);
  close(endPipe[1]);
  endPipe[0] = endPipe[1] = -1;
}

void EndSignals::ReadSignal() {
  unsigned char number = 0;
  while (read(endPipe[0], &number, 1) == 1) {
    received_ = number;
    emit endRequested(number);
  }
}

}  // namespace stellix::ui
