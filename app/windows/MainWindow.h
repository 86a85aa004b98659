#pragma once
// The main window "Quintvale之六合Stellix软件": the two tab controls 选择夹1
// (开奖记录, 公式收藏管理, 生肖波色表, 关于软件) and 选择夹2 (Stellix泄漏图,
// 自定义搜索, then the added tabs 号码统计, 走势图 and 回测), each page its own
// class, and a status bar with one section per worker (the load, the formula
// search, the plan search, the back-test), the trend grid's section while it
// has something to say, and the settings row's (a write that failed). The
// data menu (DataMenu) adds its 数据 button at the bar's end.
// F1 anywhere in it, or the about page's button 说明, opens the guide
// (HelpPage); the controls named by the term table (ui/TermTips) carry its
// tooltips.
//
// The window owns the program's sequences between the pages: the creation
// sequence and the settings row (restored at creation, then written as it
// changes by a SettingsKeeper), the welcome window, the load of a kind (run
// by the core's load sequence on its worker; its reports are queued to the
// window thread), and the shut-down, which stops every worker and waits for
// it before the settings row is written a last time.

#include <QMainWindow>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "app/windows/DataMenu.h"
#include "ui/WorkerRoad.h"

class QLabel;

namespace Ui {
class MainWindow;
}

namespace stellix {

class AboutPage;
class AttributePage;
class ChartPage;
class DrawPage;
class FavouritesPage;
class HelpPage;
class ProgramCore;
class SearchPage;
class SettingsKeeper;
struct LoadResult;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // The form's size: the window's default and smallest size.
  static constexpr QSize kDefaultSize{1116, 686};

  // Runs the creation sequence: the lunar date box and the table of the
  // current year, the chart labels emptied, the search disabled until draws
  // arrive, the settings row restored by its rule and kept from then on.
  // With a data folder's setup, the status bar
  // gets the 数据 menu over that folder.
  explicit MainWindow(ProgramCore& core, std::optional<DataMenu::Setup> dataMenu = std::nullopt,
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  // Shows the welcome window modally. False when the program is to end
  // (code 0); true when the main window is used (the first load runs when
  // the notice admitted the user). A non-empty `serverFailure` (the
  // program's own data server did not start) is shown as the failure text
  // instead of contacting a server.
  bool Welcome(const QString& serverFailure = {});

  // Loads a kind: the kind label, the plan and favourite lists (emptied at
  // once, the kind's own read on a worker within milliseconds), then the
  // draws and corrections on the load sequence's worker. A load still
  // running is cancelled first.
  void LoadKind(const QString& kindText);
  // Loads the shown kind's draws again (the data server has newer ones):
  // the plan and favourite lists and every page stay as they are.
  void ReloadDraws();

  enum class SaveSettings { Yes, No };
  // Stops the loads and searches and waits for them, then writes the
  // settings row (unless told not to). Runs once; closing the window runs it.
  void ShutDown(SaveSettings save = SaveSettings::Yes);

  DrawPage& drawPage() { return *drawPage_; }
  AttributePage& attributePage() { return *attributePage_; }
  AboutPage& aboutPage() { return *aboutPage_; }
  // The 数据 menu; null when the window was built without a data folder.
  DataMenu* dataMenu() { return dataMenu_; }
  // Opens the guide 说明 (built anew from the newest draw) in front.
  void ShowHelp();
  QString LoadStatusText() const;

 signals:
  // A load ended and its result is shown (not for cancelled loads).
  void loadFinished();
  // The plan list and the favourites of the kind last chosen are shown.
  void kindListsShown();
  // The draws of a load are shown in the grid.
  void drawsShown();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The back-test tab (回测), its status section and the formulas sent to it.
  void AddBacktestTab();
  void RestoreSettings();
  // Starts writing the settings row as it changes (after RestoreSettings).
  void KeepSettings();
  // Places the two tab areas for the window's size.
  void PlaceTabs();
  void WriteSettings();
  // Empties the plan and favourite lists, the chart and the verification
  // grid, and reads the kind's lists on a worker.
  void SwitchKindLists(const std::string& kind);
  // Starts the load sequence for the kind's draws and corrections.
  void StartLoad(const std::string& kind);
  void OnDrawsReady();
  void OnLoadDone(const LoadResult& result);

  ProgramCore& core_;
  std::unique_ptr<Ui::MainWindow> ui_;
  DrawPage* drawPage_;
  FavouritesPage* favouritesPage_;
  AttributePage* attributePage_;
  AboutPage* aboutPage_;
  ChartPage* chartPage_;
  SearchPage* searchPage_;
  DataMenu* dataMenu_ = nullptr;
  HelpPage* help_ = nullptr;  // made at its first opening
  QLabel* loadStatus_;
  QLabel* searchStatus_;
  QLabel* planStatus_;
  SettingsKeeper* settingsKeeper_ = nullptr;
  bool shutDown_ = false;
  WorkerRoad kindLists_{this};  // the read of the kind's plans and favourites
  WorkerRoad loadRoad_{this};   // the reports of the load sequence's worker
};

}  // namespace stellix
