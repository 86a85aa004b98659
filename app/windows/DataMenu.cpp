#include "app/windows/DataMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QStringList>
#include <QToolButton>

#include <optional>
#include <system_error>

#include "app/DataFolder.h"
#include "domain/CurrentKind.h"
#include "draws/DrawFile.h"
#include "draws/DrawHistory.h"
#include "draws/DrawStore.h"
#include "draws/GridDraws.h"
#include "ui/FileQuestion.h"
#include "ui/FileWrite.h"
#include "ui/InfoMessage.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A function, not a constant: the filter follows the language installed at start.
QString DrawFileFilter() { return ui::Tr("开奖记录 (*.csv);;所有文件 (*)"); }

// The periods a question names: the first ten, newest first.
constexpr std::size_t kNamedPeriods = 10;

// What the worker found in a file to import: its check, and what merging
// its draws into the kind's file would do.
struct ImportPlan {
  DrawFileCheck check;
  DrawMerge merge;
};

// The faults of a refused file, as the "信息：" box names them.
QString RefusalText(const QString& path, const DrawFileCheck& check) {
  if (!check.refusal.empty()) return ui::Tr("无法导入 %1：%2。").arg(path, Text(check.refusal));
  QString text = ui::Tr("导入失败，文件 %1 有 %2 处错误，没有导入：").arg(path).arg(check.errorCount);
  for (const std::string& error : check.errors) text += QStringLiteral("\n") + Text(error);
  if (check.errorCount > check.errors.size()) {
    text += ui::Tr("\n……另有 %1 处").arg(check.errorCount - check.errors.size());
  }
  return text;
}

// "导入到 澳门六合彩：新增 N 期，修改 M 期（期号…），保留 K 期".
QString MergeText(std::string_view kind, const DrawMerge& merge) {
  QStringList periods;
  for (std::size_t i = 0; i < merge.changes.size() && i < kNamedPeriods; ++i) {
    periods << Text(merge.changes[i].draw.period);
  }
  QString named = periods.join(QStringLiteral("、"));
  if (merge.changes.size() > kNamedPeriods) named += ui::Tr(" 等");
  return ui::Tr("导入到 %1：新增 %2 期，修改 %3 期（%4），保留 %5 期。")
      .arg(Text(kind))
      .arg(merge.added)
      .arg(merge.changed)
      .arg(named)
      .arg(merge.kept);
}

bool AskYesNo(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, ui::InfoTitle(), text, QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(ui::Tr("是"));
  box.button(QMessageBox::No)->setText(ui::Tr("否"));
  box.setDefaultButton(QMessageBox::No);
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec() == QMessageBox::Yes;
}

// What the player reads after an export that left rows out or guessed
// dates; nothing when every row was written with its date from the file.
QString ExportNotes(const GridDraws& grid, const QString& path) {
  QStringList notes;
  if (grid.skippedRows > 0) notes << ui::Tr("有 %1 行号码不全，没有导出。").arg(grid.skippedRows);
  if (grid.undateableRows > 0) {
    notes << ui::Tr("有 %1 行无法确定日期（开奖记录文件中没有这一期，期号中也看不出年份），没有导出。")
                 .arg(grid.undateableRows);
  }
  if (grid.undatedRows > 0) {
    notes << ui::Tr("有 %1 期在开奖记录文件中没有日期，日期按该年的1月1日写入。").arg(grid.undatedRows);
  }
  if (notes.isEmpty()) return {};
  return ui::Tr("已导出 %1 期到 %2。\n").arg(grid.draws.size()).arg(QDir::toNativeSeparators(path)) +
         notes.join(QStringLiteral("\n"));
}

}  // namespace

DataMenu::DataMenu(DataMenuSources sources, Setup setup)
    : QObject(&sources.window),
      window_(sources.window),
      kind_(sources.kind),
      history_(sources.history),
      setup_(std::move(setup)) {
  setObjectName(QStringLiteral("数据菜单"));
  confirm_ = [this](const QString& text) { return AskYesNo(&window_, text); };
  // Temporaries of a write killed before its end (also one of this menu's
  // imports) go before anything reads the folder.
  DrawStore::RemoveLeftovers(setup_.dataFolder);

  auto* menu = new QMenu(&window_);
  QAction* importAction = menu->addAction(ui::Tr("导入开奖记录(CSV)…"));
  importAction->setObjectName(QStringLiteral("导入开奖记录"));
  importAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  undoAction_ = menu->addAction(ui::Tr("撤销上次导入"));
  undoAction_->setObjectName(QStringLiteral("撤销上次导入"));
  QAction* exportAction = menu->addAction(ui::Tr("导出开奖记录(CSV)…"));
  exportAction->setObjectName(QStringLiteral("导出开奖记录"));
  exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  if (!setup_.ownServer) {
    // Said where the player looks before importing: what is imported here
    // is not what the other server serves.
    menu->addSeparator();
    QAction* note = menu->addAction(ui::Tr("导入的开奖记录保存在数据文件夹，只由本程序自己的数据服务器提供"));
    note->setObjectName(QStringLiteral("数据服务器提示"));
    note->setEnabled(false);
  }
  // The shortcuts work anywhere in the window, not only while the menu is open.
  window_.addAction(importAction);
  window_.addAction(exportAction);
  connect(importAction, &QAction::triggered, this, &DataMenu::Import);
  connect(undoAction_, &QAction::triggered, this, [this] { UndoImport(); });
  connect(exportAction, &QAction::triggered, this, &DataMenu::Export);
  connect(menu, &QMenu::aboutToShow, this, &DataMenu::ShowUndoState);
  ShowUndoState();

  button_ = new QToolButton(&window_);
  button_->setObjectName(QStringLiteral("数据按钮"));
  button_->setText(ui::Tr("数据"));
  button_->setMenu(menu);
  button_->setPopupMode(QToolButton::InstantPopup);
  button_->setAutoRaise(true);
  // A permanent widget sits at the right end of the status bar.
  window_.statusBar()->addPermanentWidget(button_);
}

std::optional<LotteryKind> DataMenu::Kind() const { return LotteryKindFromText(kind_.Text()); }

std::filesystem::path DataMenu::KindFile() const {
  const std::optional<LotteryKind> kind = Kind();
  if (!kind) return {};
  return setup_.dataFolder / DrawFileName(*kind);
}

QString DataMenu::OtherServerNote() const {
  if (setup_.ownServer) return {};
  return ui::Tr(
             "\n\n注意：本程序现在使用另一个数据服务器。导入的开奖记录保存在数据文件夹 %1 中，"
             "只由本程序自己的数据服务器提供，在那个服务器上看不到。")
      .arg(Text(setup_.dataFolder.string()));
}

std::filesystem::path DataMenu::UndoTarget(LotteryKind kind) const {
  std::error_code error;
  if (const auto last = lastImportBackups_.find(kind); last != lastImportBackups_.end()) {
    // Undone already in this run: nothing more until the next import.
    if (last->second.empty()) return {};
    if (std::filesystem::exists(last->second, error)) return last->second;
  }
  const std::vector<std::filesystem::path> backups = DrawStore(setup_.dataFolder, kind).Backups();
  return backups.empty() ? std::filesystem::path() : backups.front();
}

void DataMenu::ShowUndoState() {
  const std::optional<LotteryKind> kind = Kind();
  const bool possible = kind && !UndoTarget(*kind).empty() && !road_.Busy();
  undoAction_->setEnabled(possible);
  const QString why = possible ? ui::Tr("把当前彩种的开奖记录恢复为上次导入之前的样子")
                               : ui::Tr("没有可以撤销的导入：当前彩种没有导入前的备份，或已经撤销过");
  undoAction_->setToolTip(why);
  undoAction_->setStatusTip(why);
}

void DataMenu::Import() {
  const QString path = ui::AskFileToOpen(&window_, ui::Tr("导入开奖记录"), DrawFileFilter());
  if (!path.isEmpty()) ImportFile(path);
}

void DataMenu::Export() {
  const QString path =
      ui::AskFileToSave(&window_, ui::Tr("导出开奖记录"), QString(), DrawFileFilter(), QStringLiteral("csv"));
  if (!path.isEmpty()) ExportFile(path);
}

bool DataMenu::ImportFile(const QString& path) {
  const std::optional<LotteryKind> kind = Kind();
  if (!kind) {
    ui::ShowInfoMessage(&window_, ui::Tr("请先选择彩种，再导入开奖记录。"));
    return false;
  }
  const std::filesystem::path source = path.toStdString();
  const std::filesystem::path folder = setup_.dataFolder;
  const auto importFailed = [this](const std::string& failure) {
    ui::ShowInfoMessage(&window_, ui::Tr("导入失败：%1").arg(Text(failure)));
    emit importFinished(false);
  };
  // A file of up to 16 MiB is checked in well under a second, but never on
  // the window thread.
  road_.Run<ImportPlan>(
      [source, folder, kind = *kind](std::stop_token) {
        ImportPlan plan;
        plan.check = CheckDrawFile(source);
        if (plan.check.ok() && !plan.check.missing && !plan.check.draws.empty()) {
          plan.merge = DrawStore(folder, kind).Preview(plan.check.draws);
        }
        return plan;
      },
      [this, path, kind = *kind, importFailed](ImportPlan plan) {
        const std::string_view kindText = LotteryKindText(kind);
        if (plan.check.missing) {
          ui::ShowInfoMessage(&window_, ui::Tr("无法导入 %1：文件不存在。").arg(path));
        } else if (!plan.check.ok()) {
          ui::ShowInfoMessage(&window_, RefusalText(path, plan.check));
        } else if (plan.check.draws.empty()) {
          ui::ShowInfoMessage(&window_, ui::Tr("文件 %1 中没有开奖记录，没有导入。").arg(path));
        } else if (!plan.merge.refusal.empty()) {
          ui::ShowInfoMessage(&window_, ui::Tr("无法导入到 %1：%2。").arg(Text(kindText), Text(plan.merge.refusal)));
        } else if (plan.merge.empty()) {
          ui::ShowInfoMessage(&window_, ui::Tr("文件 %1 中的 %2 期与 %3 现有的开奖记录相同，没有改动。")
                                            .arg(path)
                                            .arg(plan.check.draws.size())
                                            .arg(Text(kindText)));
        } else if (confirm_(MergeText(kindText, plan.merge) +
                            ui::Tr("\n\n导入前的文件会先备份，可用“撤销上次导入”恢复。") + OtherServerNote() +
                            ui::Tr("\n\n确定导入吗？"))) {
          road_.Run<StoreWrite>(
              [folder = setup_.dataFolder, kind, draws = std::move(plan.check.draws)](std::stop_token) {
                return DrawStore(folder, kind).Merge(draws, BackupWhen::AnyChange);
              },
              [this, kind, importFailed](StoreWrite write) {
                if (!write.failure.empty() || !write.merge.refusal.empty()) {
                  importFailed(write.failure.empty() ? write.merge.refusal : write.failure);
                  return;
                }
                if (!write.backup.empty()) lastImportBackups_[kind] = write.backup;
                ShowUndoState();
                ServeChangedFile();
                emit importFinished(write.written);
              },
              importFailed);
          return;
        }
        emit importFinished(false);
      },
      importFailed);
  return true;
}

bool DataMenu::UndoImport() {
  const std::optional<LotteryKind> kind = Kind();
  const std::filesystem::path backup = kind ? UndoTarget(*kind) : std::filesystem::path();
  if (backup.empty()) {
    ui::ShowInfoMessage(&window_, ui::Tr("没有可以撤销的导入：%1没有导入前的备份，或已经撤销过。")
                                      .arg(kind ? Text(LotteryKindText(*kind)) : ui::Tr("当前彩种")));
    return false;
  }
  const auto undoFailed = [this](const std::string& failure) {
    ui::ShowInfoMessage(&window_, ui::Tr("撤销失败：%1").arg(Text(failure)));
    emit undoFinished(false);
  };
  road_.Run<DrawFileCheck>(
      [backup](std::stop_token) { return CheckDrawFile(backup); },
      [this, backup, kind = *kind, undoFailed](DrawFileCheck saved) {
        const QString when =
            QFileInfo(Text(backup.string())).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A backup of no bytes stands for "no file was there".
        const QString what = saved.draws.empty() ? ui::Tr("删除 %1 的开奖记录文件，回到 %2 导入之前没有文件的样子")
                                                       .arg(Text(LotteryKindText(kind)), when)
                                                 : ui::Tr("把 %1 的开奖记录恢复为 %2 的备份（%3 期）")
                                                       .arg(Text(LotteryKindText(kind)), when)
                                                       .arg(saved.draws.size());
        if (!confirm_(ui::Tr("撤销上次导入：%1。\n\n现在的文件也会先备份。").arg(what) + OtherServerNote() +
                      ui::Tr("\n\n确定撤销吗？"))) {
          emit undoFinished(false);
          return;
        }
        road_.Run<StoreWrite>([folder = setup_.dataFolder, kind,
                               backup](std::stop_token) { return DrawStore(folder, kind).Restore(backup); },
                              [this, kind, undoFailed](StoreWrite write) {
                                if (!write.failure.empty()) {
                                  undoFailed(write.failure);
                                  return;
                                }
                                // The import is undone; undoing again would only bring it
                                // back (the newest backup is the file before this undo).
                                lastImportBackups_[kind].clear();
                                ShowUndoState();
                                if (write.written) ServeChangedFile();
                                emit undoFinished(write.written);
                              },
                              undoFailed);
      },
      undoFailed);
  return true;
}

void DataMenu::ServeChangedFile() {
  // Another data server does not serve the data folder: nothing to reload.
  if (!setup_.ownServer) return;
  // The program's own server reads a draw file again as soon as it changes
  // (without a restart, so a read from the public sources under way goes
  // on): loading the kind again shows what was written.
  emit drawFileChanged();
}

bool DataMenu::ExportFile(const QString& path) {
  const DrawSnapshot rows = history_.Snapshot();
  // Dates are not shown in the grid: they come from the kind's draw file.
  std::vector<FeedDraw> known;
  if (const std::filesystem::path kindFile = KindFile(); !kindFile.empty()) {
    known = CheckDrawFile(kindFile, 0).draws;
  }
  const GridDraws grid = DrawsOfGrid(rows ? *rows : DrawRows{}, DatesOfDraws(known));
  if (grid.draws.empty()) {
    ui::ShowInfoMessage(&window_, ui::Tr("表格中没有开奖记录，没有导出。"));
    return false;
  }
  const std::string text = FormatDrawFile(grid.draws);
  if (!ui::WriteFileOrSay(&window_, path, QByteArray(text.data(), static_cast<qsizetype>(text.size())))) return false;
  if (const QString notes = ExportNotes(grid, path); !notes.isEmpty()) ui::ShowInfoMessage(&window_, notes);
  return true;
}

}  // namespace stellix
