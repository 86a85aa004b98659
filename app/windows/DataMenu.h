#pragma once
// The button "数据" at the right end of the main window's status bar and its
// menu: "导入开奖记录(CSV)…" (Ctrl+O) and "导出开奖记录(CSV)…" (Ctrl+S).
//
// Import checks the chosen file with the draw-file rules; a file with bad
// lines is refused with their line numbers in a "信息：" box and nothing is
// copied. A good file is copied into the data folder as the current kind's
// draw file, the program's own data server (when it runs one) is restarted
// to serve it, and the kind is loaded again. Export writes the grid as
// shown (corrections laid over, removed rows left out) in the same layout,
// so the file imports again into the same grid.

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

class QAction;
class QToolButton;

namespace stellix {

class EmbeddedServer;
class MainWindow;
class ProgramCore;

class DataMenu : public QObject {
  Q_OBJECT
 public:
  struct Setup {
    std::filesystem::path dataFolder;
    EmbeddedServer* embeddedServer = nullptr;  // null: the draws come from another server
  };
  // Asks for a file to open (save: false) or to write (save: true); empty
  // when the user cancels. The default shows the file dialog.
  using ChooseFile = std::function<QString(bool save)>;

  DataMenu(MainWindow& window, ProgramCore& core, Setup setup);

  void SetChooseFile(ChooseFile choose) { chooseFile_ = std::move(choose); }

  // The two menu entries' work on a given file; false when refused or failed
  // (after the message saying why).
  bool ImportFile(const QString& path);
  bool ExportFile(const QString& path);

 private:
  void Import();
  void Export();
  std::filesystem::path KindFile() const;

  MainWindow& window_;
  ProgramCore& core_;
  Setup setup_;
  ChooseFile chooseFile_;
  QToolButton* button_;
};

}  // namespace stellix
