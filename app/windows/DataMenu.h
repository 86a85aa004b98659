#pragma once
// The button "数据" at the right end of the main window's status bar and its
// menu: "导入开奖记录(CSV)…" (Ctrl+O), "撤销上次导入" and "导出开奖记录(CSV)…"
// (Ctrl+S).
//
// Import checks the chosen file with the draw-file rules on a worker; a file
// with faults is refused with their lines and values in a "信息：" box. A
// good file is merged into the current kind's draw file only after the
// player has seen, in a question, what it adds and changes and what stays;
// the draw store keeps the old file as a backup, the program's own data
// server (when it runs one) serves the new one at once and the kind's draws
// are loaded again (drawFileChanged). "撤销上次导入" puts that backup back the same way. With
// another data server the menu and the question say that imported draws are
// kept in the data folder and served only by the program's own server.
// Export writes the grid as shown (corrections laid over, removed rows left
// out) in the same layout, so the file imports again into the same grid; a
// name typed without an extension gets ".csv". Rows it cannot write (fewer
// than seven numbers, or no date to give them) and periods dated the first
// of January for want of a date in the draw file are counted in a message
// after the export.

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "domain/LotteryKind.h"
#include "ui/WorkerRoad.h"

class QAction;
class QMainWindow;
class QToolButton;

namespace stellix {

class CurrentKind;
class DrawHistory;

// What the menu works on.
struct DataMenuSources {
  // Its questions and messages open over this window; the button sits at
  // the right end of its status bar, and the shortcuts work anywhere in it.
  QMainWindow& window;
  const CurrentKind& kind;     // the kind imported into, undone and exported
  const DrawHistory& history;  // the grid an export writes
};

class DataMenu : public QObject {
  Q_OBJECT
 public:
  struct Setup {
    std::filesystem::path dataFolder;
    // The draws come from the program's own data server, which serves the
    // data folder; false: from another server.
    bool ownServer = false;
  };
  // Asks the player whether to go ahead with a change of the draw file
  // described by `text`. The default shows a question box (是/否).
  using Confirm = std::function<bool(const QString& text)>;

  // A child of the sources' window.
  DataMenu(DataMenuSources sources, Setup setup);

  void SetConfirm(Confirm confirm) { confirm_ = std::move(confirm); }

  // Starts the import of a file into the current kind (checked on a worker,
  // then asked, written and loaded); importFinished tells its end. False
  // when it cannot start (no kind chosen), after the message saying why.
  bool ImportFile(const QString& path);
  // Starts putting back the backup the last import of the current kind made
  // (else the kind's newest backup); undoFinished tells its end. False when
  // there is none, after the message saying so.
  bool UndoImport();
  // Writes the grid as shown, whole or not at all; false when refused or
  // failed (after the message saying why). Rows left out and periods
  // written on the first of January are counted in a message after it.
  bool ExportFile(const QString& path);

 signals:
  // The end of an import or an undo; `changed`: the kind's file was
  // written (the reload it starts follows).
  void importFinished(bool changed);
  void undoFinished(bool changed);
  // The kind's draw file was changed and the program's own server serves
  // the new one: the kind's draws are to be loaded again. Comes before the
  // import's or the undo's end.
  void drawFileChanged();

 private:
  void Import();
  void Export();
  void ShowUndoState();
  std::filesystem::path UndoTarget(LotteryKind kind) const;
  // After a change of the kind's file: the kind's draws loaded again from the
  // program's own server, which serves the changed file at once.
  void ServeChangedFile();
  std::optional<LotteryKind> Kind() const;
  std::filesystem::path KindFile() const;
  QString OtherServerNote() const;

  QMainWindow& window_;
  const CurrentKind& kind_;
  const DrawHistory& history_;
  Setup setup_;
  Confirm confirm_;
  QToolButton* button_;
  QAction* undoAction_;
  // The backup each kind's last import made in this run.
  std::map<LotteryKind, std::filesystem::path> lastImportBackups_;
  // Checks, merges and restores run here, never on the window thread.
  WorkerRoad road_{this};
};

}  // namespace stellix
