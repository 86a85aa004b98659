#pragma once
// Where the shown kind's draws come from and how fresh they are, in the
// status bar section "开奖来源": the data server's source status is read
// every few seconds on a worker (a server without the status route leaves
// the section empty). When the server has a newer draw of the kind shown
// than the grid, the kind's draws are loaded again (the plans, favourites
// and pages stay as they are) and the section names the new draw
// ("新开奖：2026135 期 特码 45"). While the served draws are the made-up
// sample history, the draw page's tab says "示例数据". The same read fills
// the draw page's line above the grid: the newest draw with its day,
// special number, zodiac and colour, and the next draw when it is known.

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "draws/SourceStatus.h"
#include "ui/WorkerRoad.h"

class QLabel;

namespace stellix {

class MainWindow;
class ProgramCore;

class DrawSourceWatch : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kPollEvery{5000};

  // Adds the section "开奖来源" to the window's status bar.
  DrawSourceWatch(MainWindow& window, ProgramCore& core, std::string server);

  QLabel& section() { return section_; }

  // Reads the status now (the timer does it every kPollEvery).
  void Poll();
  // Shows a status list as the server gave it (also what tests call).
  void Show(const std::vector<SourceStatus>& statuses);

 signals:
  // A status was read and shown.
  void statusShown();

 private:
  const SourceStatus* StatusOfShownKind(const std::vector<SourceStatus>& statuses) const;
  void MarkSample(bool sample);

  MainWindow& window_;
  ProgramCore& core_;
  std::string server_;
  QLabel& section_;
  QTimer timer_;
  // The period a reload was asked for, so one new draw reloads once.
  std::string reloadedFor_;
  // The new draw's words and until when they lead the section.
  QString newDrawText_;
  std::chrono::steady_clock::time_point newDrawUntil_{};
  WorkerRoad road_{this};  // last: its jobs end before the members they use
};

}  // namespace stellix
