// The status bar's "数据" menu on a main window loading from the program's
// own data server: a file with bad lines is refused with their line
// numbers and nothing copied; a good file is copied into the data folder,
// served and loaded; the export writes the grid as shown, and an exported
// file imports again into the same grid.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "app/windows/DataMenu.h"
#include "app/EmbeddedServer.h"
#include "app/windows/MainWindow.h"
#include "app/ProgramCore.h"
#include "gui/GuiTestSupport.h"
#include "support/TempFolder.h"

using namespace stellix;
using stellix::test::WaitUntil;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path kSample = STELLIX_REPO_TEST_DATA_DIR "/hk-draws-sample.csv";

}  // namespace

class DataMenuTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::TempFolder> folder_;
  std::unique_ptr<EmbeddedServer> server_;
  std::unique_ptr<ProgramCore> core_;
  std::unique_ptr<MainWindow> window_;
  DataMenu* menu_ = nullptr;

  QString File(const char* name) const { return QString::fromStdString((folder_->path() / name).string()); }
  std::filesystem::path KindFile() const { return folder_->path() / "hk-draws.csv"; }

  // Imports and waits for the load it starts.
  bool ImportAndLoad(const QString& file) {
    QSignalSpy finished(window_.get(), &MainWindow::loadFinished);
    if (!menu_->ImportFile(file)) return false;
    return WaitUntil([&] { return finished.count() > 0; }, 60000);
  }

 private slots:
  void init() {
    folder_ = std::make_unique<test::TempFolder>();
    EmbeddedServerSetup setup;
    setup.program = STELLIX_FEEDD_PATH;
    setup.dataFolder = folder_->path();
    setup.logFile = folder_->path() / "stellix-feedd.log";
    std::string error;
    server_ = EmbeddedServer::Start(setup, error);
    QVERIFY2(server_, error.c_str());
    auto opened = Database::Open(folder_->path() / "6h.ini");
    QVERIFY(opened);
    core_ = std::make_unique<ProgramCore>(std::move(opened.database), LoadSource{server_->Address()});
    core_->SetKindText("香港六合彩");
    window_ = std::make_unique<MainWindow>(*core_);
    menu_ = new DataMenu(*window_, *core_, DataMenu::Setup{folder_->path(), server_.get()});
  }

  void cleanup() {
    window_.reset();  // its child, the menu, goes with it
    core_.reset();
    server_.reset();
    folder_.reset();
  }

  void theButtonSitsAtTheRightEndOfTheStatusBar() {
    window_->show();
    auto* button = window_->statusBar()->findChild<QToolButton*>(QStringLiteral("数据按钮"));
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), QStringLiteral("数据"));
    QVERIFY(WaitUntil([&] { return button->isVisible(); }));
    for (auto* label : window_->statusBar()->findChildren<QLabel*>()) {
      if (label->isVisible()) QVERIFY(label->geometry().right() < button->geometry().left());
    }
    const QList<QAction*> actions = button->menu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("导入开奖记录(CSV)…"));
    QCOMPARE(actions[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(actions[1]->text(), QStringLiteral("导出开奖记录(CSV)…"));
    QCOMPARE(actions[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // The shortcut asks for a file; a cancelled choice does nothing.
    bool asked = false;
    menu_->SetChooseFile([&](bool save) {
      asked = !save;
      return QString();
    });
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(asked);
  }

  void aFileWithBadLinesIsRefusedWithTheirNumbers() {
    std::ofstream(File("bad.csv").toStdString()) << "period,date,n1,n2,n3,n4,n5,n6,special\n"
                                                    "2025002,2025-01-04,1,2,3,4,5,6,7\n"
                                                    "2025001,2025-01-02,1,2,3,4,5,6\n"
                                                    "2024150,2024-12-31,1,2,3,4,5,6,99\n";
    QString title, text;
    test::AnswerNextMessage(&title, &text);
    QVERIFY(!menu_->ImportFile(File("bad.csv")));
    QCOMPARE(title, QStringLiteral("信息："));
    QVERIFY2(text.contains(QStringLiteral("line 3: expected 9 fields")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("line 4: number 7 is not in 1..49")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("line 2")));
    QVERIFY(!std::filesystem::exists(KindFile()));
  }

  void anImportedFileIsServedAndExportsUnchanged() {
    QVERIFY(ImportAndLoad(QString::fromStdString(kSample.string())));
    QCOMPARE(ReadAll(KindFile()), ReadAll(kSample));
    QVERIFY2(window_->LoadStatusText().startsWith(QStringLiteral("香港六合彩：468 期，最新 2025155 期")),
             qPrintable(window_->LoadStatusText()));

    QVERIFY(menu_->ExportFile(File("out.csv")));
    QCOMPARE(ReadAll(folder_->path() / "out.csv"), ReadAll(kSample));

    // The grid as shown: a row removed from the display is not written,
    // and that file imports again into the same grid.
    QVERIFY(core_->history.DeleteRow(0));
    const DrawSnapshot shown = core_->history.Snapshot();
    QVERIFY(menu_->ExportFile(File("shown.csv")));
    const std::string sample = ReadAll(kSample);
    const std::string header = sample.substr(0, sample.find('\n') + 1);
    const std::string secondOn = sample.substr(sample.find('\n', header.size()) + 1);
    QCOMPARE(ReadAll(folder_->path() / "shown.csv"), header + secondOn);
    QVERIFY(ImportAndLoad(File("shown.csv")));
    const DrawSnapshot again = core_->history.Snapshot();
    QCOMPARE(again->size(), shown->size());
    for (std::size_t i = 0; i < shown->size(); ++i) {
      QCOMPARE((*again)[i].period, (*shown)[i].period);
      QVERIFY((*again)[i].cells == (*shown)[i].cells);
    }
  }
};

STELLIX_GUI_TEST_MAIN(DataMenuTest)
#include "DataMenu_test.moc"
