// The status bar's "数据" menu on a main window loading from the program's
// own data server: a file with faults is refused naming their lines and
// values; a good file (either order, a byte-order mark) is merged only after
// the question what it adds and changes, then served and loaded; the last
// import can be undone; with another data server the menu says where
// imported draws go; the export writes the grid as shown and imports again
// into the same grid.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "app/EmbeddedServer.h"
#include "app/ProgramCore.h"
#include "app/windows/DataMenu.h"
#include "app/windows/MainWindow.h"
#include "draws/DrawFile.h"
#include "gui/GuiTestSupport.h"
#include "gui/OwnServerWindow.h"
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
  // The questions the menu asked and the answer each gets.
  QStringList questions_;
  bool answer_ = true;

  QString File(const char* name) const { return QString::fromStdString((folder_->path() / name).string()); }
  std::filesystem::path KindFile() const { return folder_->path() / "hk-draws.csv"; }

  // Runs an import (undo: false) or an undo to its end and, when it
  // changed the file, to the end of the load it starts. True when the file
  // was changed.
  bool RunToTheEnd(DataMenu& menu, const std::function<bool()>& start, bool undo = false) {
    QSignalSpy finished(&menu, undo ? &DataMenu::undoFinished : &DataMenu::importFinished);
    QSignalSpy loaded(window_.get(), &MainWindow::loadFinished);
    if (!start()) return false;
    if (!WaitUntil([&] { return finished.count() > 0; }, 60000)) return false;
    const bool changed = finished.at(0).at(0).toBool();
    if (changed && &menu == menu_ && !WaitUntil([&] { return loaded.count() > 0; }, 60000)) return false;
    return changed;
  }
  bool Import(const QString& file) {
    return RunToTheEnd(*menu_, [&] { return menu_->ImportFile(file); });
  }
  bool Undo() {
    return RunToTheEnd(
        *menu_, [&] { return menu_->UndoImport(); }, true);
  }

 private slots:
  void init() {
    folder_ = std::make_unique<test::TempFolder>();
    const std::string failure = test::StartOwnServerWindow(folder_->path(), server_, core_, window_);
    QVERIFY2(failure.empty(), failure.c_str());
    menu_ = window_->dataMenu();
    QVERIFY(menu_ != nullptr);
    questions_.clear();
    answer_ = true;
    menu_->SetConfirm([this](const QString& text) {
      questions_ << text;
      return answer_;
    });
  }

  void cleanup() {
    window_.reset();  // the menu goes with it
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
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions[0]->text(), QStringLiteral("导入开奖记录(CSV)…"));
    QCOMPARE(actions[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(actions[1]->text(), QStringLiteral("撤销上次导入"));
    QVERIFY(!actions[1]->isEnabled());  // nothing imported yet
    QVERIFY(actions[1]->toolTip().contains(QStringLiteral("没有可以撤销的导入")));
    QCOMPARE(actions[2]->text(), QStringLiteral("导出开奖记录(CSV)…"));
    QCOMPARE(actions[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // The shortcut asks for a file to import and imports the one chosen.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QString text;
    test::AnswerFileDialog(File("missing.csv"));
    test::AnswerNextMessage(nullptr, &text);
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(WaitUntil([&] { return !text.isEmpty(); }));
    QCOMPARE(text, QStringLiteral("无法导入 %1：文件不存在。").arg(File("missing.csv")));
  }

  void aFileWithFaultsIsRefusedNamingTheirLinesAndValues() {
    std::ofstream(File("bad.csv").toStdString()) << "period,date,n1,n2,n3,n4,n5,n6,special\n"
                                                    "2025002,2025-01-04,1,2,3,4,5,6,7\n"
                                                    "2025001,2025-01-02,1,2,3,4,5,6\n"
                                                    "2024150,2024-12-31,1,2,3,4,5,6,99\n"
                                                    "2024149,2024-12-29,1,2,3,4,5,5,9\n";
    QString title, text;
    test::AnswerNextMessage(&title, &text);
    QVERIFY(!Import(File("bad.csv")));
    QCOMPARE(title, QStringLiteral("信息："));
    QVERIFY2(text.contains(QStringLiteral("3 处错误")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("第 3 行：应有 9 个字段")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("第 4 行：号码 99 不在 1–49 之内")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("第 5 行：号码 5 在同一期出现两次")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("第 2 行")));
    QVERIFY(questions_.isEmpty());
    QVERIFY(!std::filesystem::exists(KindFile()));

    // A file in another encoding is refused once, by its encoding.
    std::ofstream(File("utf16.csv").toStdString(), std::ios::binary) << std::string(
        "\xFF\xFE"
        "2\0"
        "0\0",
        6);
    test::AnswerNextMessage(&title, &text);
    QVERIFY(!Import(File("utf16.csv")));
    QVERIFY2(text.contains(QStringLiteral("UTF-16 LE")), qPrintable(text));
  }

  void anImportAsksFirstAndTakesAFileListedOldestFirst() {
    const DrawFileCheck sample = CheckDrawFile(kSample);
    QVERIFY(sample.ok());
    std::vector<FeedDraw> oldestFirst(sample.draws.rbegin(), sample.draws.rend());
    std::ofstream(File("oldest-first.csv").toStdString(), std::ios::binary) << FormatDrawFile(oldestFirst);

    answer_ = false;
    QVERIFY(!Import(File("oldest-first.csv")));
    QCOMPARE(questions_.size(), 1);
    QVERIFY2(questions_[0].startsWith(QStringLiteral(
                 "导入到 香港六合彩：新增 468 期，修改 0 期（2025155、2025154、2025153、2025152、2025151、"
                 "2025150、2025149、2025148、2025147、2025146 等），保留 0 期。")),
             qPrintable(questions_[0]));
    QVERIFY(!std::filesystem::exists(KindFile()));  // declined: nothing written

    answer_ = true;
    QVERIFY(Import(File("oldest-first.csv")));
    // Written newest first, in the layout of the data folder's files.
    QCOMPARE(ReadAll(KindFile()), ReadAll(kSample));
    QVERIFY2(window_->LoadStatusText().startsWith(QStringLiteral("香港六合彩：468 期，最新 2025155 期")),
             qPrintable(window_->LoadStatusText()));

    // Undoing the first import into the folder leaves it without a file.
    QVERIFY(Undo());
    QVERIFY2(questions_.last().contains(QStringLiteral("删除 香港六合彩 的开奖记录文件")),
             qPrintable(questions_.last()));
    QVERIFY(!std::filesystem::exists(KindFile()));
  }

  void aFileWithAByteOrderMarkMergesAndTheImportCanBeUndone() {
    QVERIFY(Import(QString::fromStdString(kSample.string())));
    const std::string before = ReadAll(KindFile());
    // As a spreadsheet saves "CSV UTF-8": a byte-order mark and CR LF; one
    // new draw, one corrected, one as it was.
    std::ofstream(File("excel.csv").toStdString(), std::ios::binary)
        << "\xEF\xBB\xBFperiod,date,n1,n2,n3,n4,n5,n6,special\r\n"
           "2025156,2025-12-30,1,2,3,4,5,6,7\r\n"
           "2025155,2025-12-27,7,10,11,20,28,43,5\r\n"
           "2025154,2025-12-25,3,23,35,37,39,42,47\r\n";
    questions_.clear();
    QVERIFY(Import(File("excel.csv")));
    QCOMPARE(questions_.size(), 1);
    QVERIFY2(questions_[0].startsWith(
                 QStringLiteral("导入到 香港六合彩：新增 1 期，修改 1 期（2025156、2025155），保留 467 期。")),
             qPrintable(questions_[0]));
    QVERIFY2(window_->LoadStatusText().startsWith(QStringLiteral("香港六合彩：469 期，最新 2025156 期")),
             qPrintable(window_->LoadStatusText()));
    const std::string merged = ReadAll(KindFile());
    QVERIFY(
        merged.starts_with("period,date,n1,n2,n3,n4,n5,n6,special\n2025156,2025-12-30,1,2,3,4,5,6,7\n"
                           "2025155,2025-12-27,7,10,11,20,28,43,5\n"));

    // The same file again changes nothing and asks nothing.
    questions_.clear();
    QString text;
    test::AnswerNextMessage(nullptr, &text);
    QVERIFY(!Import(File("excel.csv")));
    QVERIFY(questions_.isEmpty());
    QVERIFY2(text.contains(QStringLiteral("相同，没有改动")), qPrintable(text));
    QCOMPARE(ReadAll(KindFile()), merged);

    // Undo: asked, then the file before the import is back, served and loaded.
    QVERIFY(window_->findChild<QAction*>(QStringLiteral("撤销上次导入"))->isEnabled());
    answer_ = false;
    QVERIFY(!Undo());
    QCOMPARE(ReadAll(KindFile()), merged);
    answer_ = true;
    QVERIFY(Undo());
    QVERIFY2(questions_.last().startsWith(QStringLiteral("撤销上次导入：把 香港六合彩 的开奖记录恢复为 ")),
             qPrintable(questions_.last()));
    QVERIFY2(questions_.last().contains(QStringLiteral("（468 期）")), qPrintable(questions_.last()));
    QCOMPARE(ReadAll(KindFile()), before);
    QVERIFY2(window_->LoadStatusText().startsWith(QStringLiteral("香港六合彩：468 期，最新 2025155 期")),
             qPrintable(window_->LoadStatusText()));
    // Undone: nothing more to undo until the next import.
    auto* undo = window_->findChild<QAction*>(QStringLiteral("撤销上次导入"));
    QVERIFY(!undo->isEnabled());
    test::AnswerNextMessage(nullptr, &text);
    QVERIFY(!Undo());
    QVERIFY2(text.startsWith(QStringLiteral("没有可以撤销的导入")), qPrintable(text));
    QCOMPARE(ReadAll(KindFile()), before);
  }

  void withAnotherServerTheMenuSaysWhereImportedDrawsGo() {
    auto opened = Database::Open(folder_->path() / "other.ini");
    QVERIFY(opened);
    ProgramCore core(std::move(opened.database), LoadSource{server_->Address()});
    MainWindow window(core, DataMenu::Setup{folder_->path(), false});
    core.SetKindText("澳门六合彩");  // after the window restored the settings row's kind
    DataMenu* menu = window.dataMenu();
    QStringList asked;
    menu->SetConfirm([&](const QString& text) {
      asked << text;
      return true;
    });
    auto* hint = window.findChild<QAction*>(QStringLiteral("数据服务器提示"));
    QVERIFY(hint != nullptr);
    QVERIFY(!hint->isEnabled());
    QVERIFY2(hint->text().contains(QStringLiteral("只由本程序自己的数据服务器提供")), qPrintable(hint->text()));

    QVERIFY(RunToTheEnd(*menu, [&] { return menu->ImportFile(QString::fromStdString(kSample.string())); }));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].startsWith(QStringLiteral("导入到 澳门六合彩：新增 468 期")), qPrintable(asked[0]));
    QVERIFY2(asked[0].contains(QStringLiteral("只由本程序自己的数据服务器提供")), qPrintable(asked[0]));
    QCOMPARE(ReadAll(folder_->path() / "macau-draws.csv"), ReadAll(kSample));
  }

  void anImportedFileIsServedAndExportsUnchanged() {
    QVERIFY(Import(QString::fromStdString(kSample.string())));
    QCOMPARE(ReadAll(KindFile()), ReadAll(kSample));

    QVERIFY(menu_->ExportFile(File("out.csv")));
    QCOMPARE(ReadAll(folder_->path() / "out.csv"), ReadAll(kSample));

    // The grid as shown: a row removed from the display is not written,
    // and that file imports again into the same grid: the removed period
    // is kept in the data folder's file (an import never drops a period).
    QVERIFY(core_->history.DeleteRow(0));
    const DrawSnapshot shown = core_->history.Snapshot();
    QVERIFY(menu_->ExportFile(File("shown.csv")));
    const std::string sample = ReadAll(kSample);
    const std::string header = sample.substr(0, sample.find('\n') + 1);
    const std::string secondOn = sample.substr(sample.find('\n', header.size()) + 1);
    QCOMPARE(ReadAll(folder_->path() / "shown.csv"), header + secondOn);
    QString text;
    test::AnswerNextMessage(nullptr, &text);
    QVERIFY(!Import(File("shown.csv")));
    QVERIFY2(text.contains(QStringLiteral("相同，没有改动")), qPrintable(text));
    QCOMPARE(ReadAll(KindFile()), sample);
  }

  void theExportAddsCsvAndSaysWhatItCouldNotWrite() {
    QVERIFY(Import(QString::fromStdString(kSample.string())));
    // A name typed without an extension gets ".csv", as file dialogs do.
    test::AnswerFileDialog(File("导出"));
    window_->findChild<QAction*>(QStringLiteral("导出开奖记录"))->trigger();
    QCOMPARE(ReadAll(folder_->path() / "导出.csv"), ReadAll(kSample));

    // Below the loaded draws: a period no draw file dates (written on the
    // first of January of its year), one whose period shows no year and a
    // row without seven numbers (both left out).
    core_->history.AppendDraw("2020001", "1,2,3,4,5,6,7");
    core_->history.AppendDraw("2020002", "8,9,10,11,12,13,14");
    core_->history.AppendDraw("x", "1,2,3,4,5,6,7");
    core_->history.AppendDraw("2020003", "1,2,3");
    QString title, text;
    test::AnswerNextMessage(&title, &text);
    QVERIFY(menu_->ExportFile(File("more.csv")));
    QCOMPARE(title, QStringLiteral("信息："));
    QCOMPARE(text, QStringLiteral("已导出 470 期到 %1。\n"
                                  "有 1 行号码不全，没有导出。\n"
                                  "有 1 行无法确定日期（开奖记录文件中没有这一期，期号中也看不出年份），没有导出。\n"
                                  "有 2 期在开奖记录文件中没有日期，日期按该年的1月1日写入。")
                       .arg(File("more.csv")));
    const std::string more = ReadAll(folder_->path() / "more.csv");
    QVERIFY(more.starts_with(ReadAll(kSample)));
    QCOMPARE(more.substr(ReadAll(kSample).size()),
             std::string("2020001,2020-01-01,1,2,3,4,5,6,7\n2020002,2020-01-01,8,9,10,11,12,13,14\n"));

    // A file that cannot be written is named as chosen, with the reason,
    // and the file that was there stays.
    std::ofstream(File("a-file").toStdString()) << "x";
    test::AnswerNextMessage(&title, &text);
    QVERIFY(!menu_->ExportFile(File("a-file/out.csv")));
    QCOMPARE(text, QStringLiteral("无法写入文件 %1：%2 不是文件夹。").arg(File("a-file/out.csv"), File("a-file")));
    QCOMPARE(ReadAll(folder_->path() / "a-file"), std::string("x"));
  }
};

STELLIX_GUI_TEST_MAIN(DataMenuTest)
#include "DataMenu_test.moc"
