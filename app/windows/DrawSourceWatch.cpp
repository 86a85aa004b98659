#include "app/windows/DrawSourceWatch.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

#include "app/ProgramCore.h"
#include "app/windows/MainWindow.h"
#include "draws/NextDraw.h"
#include "ui/StatusSections.h"
#include "ui/ProgramLanguage.h"
#include "ui/Utf8Text.h"

namespace stellix {

namespace {

constexpr auto kNewDrawShownFor = std::chrono::minutes(10);

// The period's draw number as a number, so "2026001" is newer than
// "2025153"; periods are seven digits by the draw files' rules.
bool IsNewerPeriod(const std::string& candidate, const std::string& than) {
  if (candidate.size() != than.size()) return candidate.size() > than.size();
  return candidate > than;
}

// Sets the draw line, its font made smaller (to at most three quarters of
// the page's) until the whole line fits the strip above the grid; the
// tooltip holds it whole in any case. Fonts given in pixels shrink by
// pixels, those in points by points.
void ShowDrawLine(QLabel& label, const QString& line) {
  QFont font = label.parentWidget() != nullptr ? label.parentWidget()->font() : label.font();
  const bool inPixels = font.pointSizeF() <= 0;
  const double full = inPixels ? font.pixelSize() : font.pointSizeF();
  for (double size = full; size > full * 0.75 && QFontMetrics(font).horizontalAdvance(line) > label.width();) {
    size -= inPixels ? 1.0 : 0.5;
    if (inPixels) {
      font.setPixelSize(static_cast<int>(size));
    } else {
      font.setPointSizeF(size);
    }
  }
  label.setFont(font);
  label.setText(line);
  label.setToolTip(line);
}

}  // namespace

DrawSourceWatch::DrawSourceWatch(MainWindow& window, ProgramCore& core, std::string server)
    : QObject(&window),
      window_(window),
      core_(core),
      server_(std::move(server)),
      section_(*ui::StatusSections(*window.statusBar()).Add(ui::Tr("开奖来源"), 3)) {
  setObjectName(QStringLiteral("开奖来源监视"));
  timer_.setInterval(static_cast<int>(kPollEvery.count()));
  connect(&timer_, &QTimer::timeout, this, &DrawSourceWatch::Poll);
  timer_.start();
  // A load (a kind chosen) reads at once, so the draw line names the kind
  // now shown without waiting for the next tick.
  connect(&window_, &MainWindow::loadFinished, this, &DrawSourceWatch::Poll);
  // The first read at once, so the section fills while the welcome window shows.
  QTimer::singleShot(0, this, &DrawSourceWatch::Poll);
}

void DrawSourceWatch::Poll() {
  if (road_.Busy() || server_.empty()) return;
  road_.Run<std::optional<std::vector<SourceStatus>>>(
      [server = server_](std::stop_token stop) { return FetchSourceStatus(server, stop); },
      [this](std::optional<std::vector<SourceStatus>> statuses) {
        if (statuses) Show(*statuses);
      });
}

const SourceStatus* DrawSourceWatch::StatusOfShownKind(const std::vector<SourceStatus>& statuses) const {
  const std::optional<LotteryKind> kind = LotteryKindFromText(core_.KindText());
  if (!kind) return nullptr;
  for (const SourceStatus& status : statuses) {
    if (status.kind == *kind) return &status;
  }
  return nullptr;
}

void DrawSourceWatch::MarkSample(bool sample) {
  auto* tabs = window_.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
  auto* page = window_.findChild<QWidget*>(QStringLiteral("开奖记录页"));
  if (tabs == nullptr || page == nullptr) return;
  const int index = tabs->indexOf(page);
  if (index >= 0) tabs->setTabText(index, sample ? ui::Tr("开奖记录（示例数据）") : ui::Tr("开奖记录"));
}

void DrawSourceWatch::Show(const std::vector<SourceStatus>& statuses) {
  const SourceStatus* status = StatusOfShownKind(statuses);
  auto* drawLine = window_.findChild<QLabel*>(QStringLiteral("开奖信息标签"));
  if (status == nullptr) {
    section_.clear();
    if (drawLine != nullptr) drawLine->clear();
    return;
  }
  MarkSample(status->sample);

  // A newer draw than the grid's newest: load the kind again, once per draw.
  const DrawSnapshot rows = core_.history.Snapshot();
  const std::string shownNewest = rows && !rows->empty() ? rows->front().period : std::string();
  if (!status->sample && !status->newest.empty() && !shownNewest.empty() &&
      IsNewerPeriod(status->newest, shownNewest) && status->newest != reloadedFor_) {
    reloadedFor_ = status->newest;
    newDrawText_ = ui::Tr("新开奖：%1 期 特码 %2").arg(ui::Utf8Text(status->newest)).arg(status->newestSpecial);
    newDrawUntil_ = std::chrono::steady_clock::now() + kNewDrawShownFor;
    window_.ReloadDraws();
  }

  QString text = ui::Utf8Text(SourceStatusText(*status, std::chrono::system_clock::now()));
  if (!newDrawText_.isEmpty() && std::chrono::steady_clock::now() < newDrawUntil_) {
    text = newDrawText_ + QStringLiteral("；") + text;
  }
  section_.setText(text);
  if (drawLine != nullptr)
    ShowDrawLine(*drawLine, ui::ShownText(DrawLineText(*status, std::chrono::system_clock::now())));
  emit statusShown();
}

}  // namespace stellix
