#include "app/windows/DataMenu.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <fstream>
#include <optional>
#include <system_error>

#include "app/DataFolder.h"
#include "app/EmbeddedServer.h"
#include "app/windows/MainWindow.h"
#include "app/ProgramCore.h"
#include "draws/DrawCsv.h"
#include "draws/DrawFile.h"
#include "draws/GridDraws.h"
#include "ui/InfoMessage.h"

namespace stellix {

namespace {

// A draw file of the real Hong Kong history is under 200 KiB; anything
// beyond this is no draw file and is not read into memory.
constexpr std::uintmax_t kLargestDrawFile = 64u << 20;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Writes `fill` into a temporary file beside `target`, then renames it over
// the target, so a failed write never leaves half a file in its place.
bool WriteAtomically(const std::filesystem::path& target, const std::function<bool(std::ostream&)>& fill,
                     std::string& error) {
  const std::filesystem::path temporary = target.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !fill(out) || !out.flush()) {
      error = "cannot write " + temporary.string();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, target, renamed);
  if (renamed) {
    error = "cannot write " + target.string() + ": " + renamed.message();
    std::filesystem::remove(temporary, renamed);
    return false;
  }
  return true;
}

}  // namespace

DataMenu::DataMenu(MainWindow& window, ProgramCore& core, Setup setup)
    : QObject(&window), window_(window), core_(core), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("数据菜单"));
  chooseFile_ = [this](bool save) {
    const QString filter = QStringLiteral("开奖记录 (*.csv);;所有文件 (*)");
    return save ? QFileDialog::getSaveFileName(&window_, QStringLiteral("导出开奖记录"), QString(), filter)
                : QFileDialog::getOpenFileName(&window_, QStringLiteral("导入开奖记录"), QString(), filter);
  };

  auto* menu = new QMenu(&window_);
  QAction* importAction = menu->addAction(QStringLiteral("导入开奖记录(CSV)…"));
  importAction->setObjectName(QStringLiteral("导入开奖记录"));
  importAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction* exportAction = menu->addAction(QStringLiteral("导出开奖记录(CSV)…"));
  exportAction->setObjectName(QStringLiteral("导出开奖记录"));
  exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // The shortcuts work anywhere in the window, not only while the menu is open.
  window_.addAction(importAction);
  window_.addAction(exportAction);
  connect(importAction, &QAction::triggered, this, &DataMenu::Import);
  connect(exportAction, &QAction::triggered, this, &DataMenu::Export);

  button_ = new QToolButton(&window_);
  button_->setObjectName(QStringLiteral("数据按钮"));
  button_->setText(QStringLiteral("数据"));
  button_->setMenu(menu);
  button_->setPopupMode(QToolButton::InstantPopup);
  button_->setAutoRaise(true);
  // A permanent widget sits at the right end of the status bar.
  window_.statusBar()->addPermanentWidget(button_);
}

std::filesystem::path DataMenu::KindFile() const {
  const std::optional<LotteryKind> kind = LotteryKindFromText(core_.KindText());
  if (!kind) return {};
  return setup_.dataFolder / DrawFileName(*kind);
}

void DataMenu::Import() {
  const QString path = chooseFile_(false);
  if (!path.isEmpty()) ImportFile(path);
}

void DataMenu::Export() {
  const QString path = chooseFile_(true);
  if (!path.isEmpty()) ExportFile(path);
}

bool DataMenu::ImportFile(const QString& path) {
  const std::filesystem::path source = path.toStdString();
  const std::filesystem::path target = KindFile();
  if (target.empty()) {
    ui::ShowInfoMessage(&window_, QStringLiteral("请先选择彩种，再导入开奖记录。"));
    return false;
  }
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(source, error);
  if (error || size > kLargestDrawFile) {
    ui::ShowInfoMessage(&window_, error ? QStringLiteral("无法读取文件 %1。").arg(path)
                                        : QStringLiteral("文件 %1 太大，不是开奖记录文件。").arg(path));
    return false;
  }
  const DrawFileCheck check = CheckDrawFile(source);
  if (check.errorCount > 0) {
    QString text = QStringLiteral("导入失败，以下 %1 行不符合开奖记录格式（period,date,n1,...,n6,special），没有导入：")
                       .arg(check.errorCount);
    for (const std::string& line : check.errors) text += QStringLiteral("\n") + Text(line);
    if (check.errorCount > check.errors.size()) {
      text += QStringLiteral("\n……另有 %1 行").arg(check.errorCount - check.errors.size());
    }
    ui::ShowInfoMessage(&window_, text);
    return false;
  }
  if (check.draws.empty()) {
    ui::ShowInfoMessage(&window_, QStringLiteral("文件 %1 中没有开奖记录，没有导入。").arg(path));
    return false;
  }

  std::string failure;
  const bool copied = WriteAtomically(
      target,
      [&](std::ostream& out) {
        std::ifstream again(source, std::ios::binary);
        if (!again) return false;
        out << again.rdbuf();
        return true;
      },
      failure);
  if (!copied) {
    ui::ShowInfoMessage(&window_, QStringLiteral("导入失败：%1").arg(Text(failure)));
    return false;
  }
  if (setup_.embeddedServer != nullptr && !setup_.embeddedServer->Restart(failure)) {
    ui::ShowInfoMessage(&window_, QStringLiteral("开奖记录已导入，但数据服务器没有重新启动：%1").arg(Text(failure)));
    return false;
  }
  window_.LoadKind(Text(core_.KindText()));
  return true;
}

bool DataMenu::ExportFile(const QString& path) {
  const DrawSnapshot rows = core_.history.Snapshot();
  // Dates are not shown in the grid: they come from the kind's draw file.
  std::vector<FeedDraw> known;
  if (const std::filesystem::path kindFile = KindFile(); !kindFile.empty()) {
    known = CheckDrawFile(kindFile, 0).draws;
  }
  const GridDraws grid = DrawsOfGrid(rows ? *rows : DrawRows{}, DatesOfDraws(known));
  if (grid.draws.empty()) {
    ui::ShowInfoMessage(&window_, QStringLiteral("表格中没有开奖记录，没有导出。"));
    return false;
  }
  std::string failure;
  if (!WriteAtomically(
          path.toStdString(),
          [&](std::ostream& out) {
            WriteDrawCsv(out, grid.draws);
            return static_cast<bool>(out);
          },
          failure)) {
    ui::ShowInfoMessage(&window_, QStringLiteral("导出失败：%1").arg(Text(failure)));
    return false;
  }
  return true;
}

}  // namespace stellix
