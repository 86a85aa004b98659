#pragma once
// Keeps the settings row written as the player changes it, not only when the
// window closes: a look a few times a second compares the row the program
// stands at with the one last written, and a changed row is written on a
// worker within a second (several changes in that time make one write), so
// even a killed program loses at most the last second.
//
// Writes wait at most a moment for a database another program has locked,
// so the window never freezes on one; a write that fails is said through
// writeFailed and tried again a little later, and the next success clears
// the failure (written).

#include <QObject>
#include <QTimer>

#include <chrono>
#include <string>

#include "storage/SettingsRow.h"
#include "ui/WorkerRoad.h"

namespace stellix {

class ProgramCore;

class SettingsKeeper : public QObject {
  Q_OBJECT
 public:
  // How long one write waits for another program's lock.
  static constexpr std::chrono::milliseconds kLockWait{400};

  // Takes the row as it stands (just restored from the database) as the
  // one written, and starts looking.
  SettingsKeeper(ProgramCore& core, QObject* parent);

  // Writes the row now on the calling (window) thread if it changed since
  // the last write, after the write a worker may be making: the end of the
  // program and the desktop session's request to save. "" when the row is
  // stored, else why not.
  QString WriteNow();
  // Stops looking (the program ends; the workers are gone).
  void Stop();

 signals:
  void writeFailed(const QString& why);
  void written();

 private:
  void Look();
  void Delivered(const SettingsRow& row, const std::string& error);

  ProgramCore& core_;
  SettingsRow stored_;    // the row last written (or read at the start)
  bool writing_ = false;  // a write is on the worker
  bool failing_ = false;  // the last write failed
  int pauseLooks_ = 0;    // looks left before a failed write is tried again
  QTimer look_;
  WorkerRoad road_{this};
};

}  // namespace stellix
