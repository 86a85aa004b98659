// Favourites with real widgets: the search tab's link stores the current
// formula with its kind and count, the favourites page lists, filters,
// deletes and recalls them, and formulas with quotes or apostrophes travel
// like any other. The pages are those of a main window, wired as it wires them.
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <sqlite3.h>

#include "app/windows/MainWindow.h"
#include "stats/LuckExplanation.h"
#include "storage/FavouriteDates.h"
#include "search/windows/FavouritesPage.h"
#include "search/windows/SearchPage.h"
#include "SearchTabFixture.h"
#include "ui/Utf8Text.h"

using namespace stellix;
using namespace stellix::test;

class FavouritesPageTest : public QObject {
  Q_OBJECT

 private:
  template <typename T>
  T* Find(QWidget* page, const char* name) {
    return test::Find<T>(*page, name);
  }
  QTreeView* List() { return Find<QTreeView>(favourites_, "找公式列表框1"); }
  QComboBox* Combo() { return Find<QComboBox>(favourites_, "查看收藏公式分类组合框"); }
  QLineEdit* FormulaBox() { return Find<QLineEdit>(search_, "公式编辑框"); }

  // The list as rows of "formula|category|count", top row first.
  QStringList Listed() {
    QStringList rows;
    const QAbstractItemModel& model = *List()->model();
    for (int r = 0; r < model.rowCount(); ++r) {
      rows << model.index(r, 0).data().toString() + '|' + model.index(r, 1).data().toString() + '|' +
                  model.index(r, 2).data().toString();
    }
    return rows;
  }

  static void Retype(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, text);
  }

  // Selects a kind, types its count and the formula, clicks the link and
  // answers the message box; returns the message.
  QString Store(const char* kindButton, const char* countBox, const QString& count, const QString& formula) {
    QTest::mouseClick(Find<QRadioButton>(search_, kindButton), Qt::LeftButton);
    Retype(Find<QLineEdit>(search_, countBox), count);
    Retype(FormulaBox(), formula);
    auto ok = ModalCatcher::ClickOk();
    QTest::mouseClick(Find<QPushButton>(search_, "超级链接框2"), Qt::LeftButton);
    if (ok.seen() != 1 || ok.title() != QStringLiteral("信息：")) return QStringLiteral("no message box");
    return ok.text();
  }

  // Chooses a combo item with the keyboard, as a user can.
  void Choose(const QString& item) {
    QComboBox& combo = *Combo();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Home);
    while (combo.currentText() != item && combo.currentIndex() < combo.count() - 1) {
      QTest::keyClick(&combo, Qt::Key_Down);
    }
  }

  void ClickRow(int row, bool onCheckBox = false) {
    QRect rect = List()->visualRect(List()->model()->index(row, 0));
    const QPoint at = onCheckBox ? QPoint(rect.left() + 12, rect.center().y()) : rect.center();
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
  }

  // The favourites of `kind` as a switch to it reads them.
  void ShowKind(const std::string& kind) {
    core_->BeginKind(kind);
    core_->TakeKindRecords(ReadKindRecords(core_->database(), kind));
    favourites_->Reload();
  }

  void MakePages(int draws, bool withDatabase) {
    drawFile_ = (dir_.path() + QStringLiteral("/draws.csv")).toStdString();
    WriteDrawFile(drawFile_, draws);
    core_ = MakeCore(dir_.path(), drawFile_, withDatabase);
    window_ = std::make_unique<MainWindow>(*core_);
    // The draws come in after the window's creation sequence, as a load
    // brings them, so the attribute table is the one their loading leaves.
    LoadDrawFile(core_->history, drawFile_);
    search_ = window_->findChild<SearchPage*>();
    favourites_ = window_->findChild<FavouritesPage*>();
    QVERIFY(search_ != nullptr && favourites_ != nullptr);
    ShowKind("香港六合彩");
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Both pages in view: the favourites tab on the left, the search tab on the right.
    Find<QTabWidget>(window_.get(), "选择夹1")->setCurrentIndex(1);
    Find<QTabWidget>(window_.get(), "选择夹2")->setCurrentIndex(1);
  }

  // A percentage with one decimal as the C library rounds it (56.25 -> 56.2).
  static QString OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return QString::fromLatin1(text);
  }

  // Ends the program as a user does, keeping its database for the next start.
  void Restart() {
    window_->ShutDown(MainWindow::SaveSettings::No);
    window_.reset();
    core_.reset();
  }

  QTemporaryDir dir_;
  std::string drawFile_;
  std::unique_ptr<ProgramCore> core_;
  std::unique_ptr<MainWindow> window_;
  SearchPage* search_ = nullptr;
  FavouritesPage* favourites_ = nullptr;

 private slots:
  void cleanup() {
    if (window_) window_->ShutDown(MainWindow::SaveSettings::No);
    window_.reset();
    core_.reset();
    QFile::remove(dir_.path() + QStringLiteral("/6h.ini"));
  }

  void comboHasItsSixItemsAndTheListItsColumns() {
    MakePages(40, true);
    const QStringList items = {"全部公式", "搜索特码", "搜索生肖", "搜索波色", "搜特码头号", "搜特码尾号"};
    QCOMPARE(Combo()->count(), items.size());
    for (int i = 0; i < items.size(); ++i) QCOMPARE(Combo()->itemText(i), items[i]);
    QCOMPARE(Combo()->currentText(), items[0]);
    const QStringList headers = {"计算公式", "公式类型", "值", "收藏日", "收藏后"};
    for (int c = 0; c < 5; ++c) QCOMPARE(List()->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
  }

  // Each favourite shows the day it was saved and how it did on the draws
  // since, which survive a restart; a favourite an earlier version saved
  // (no date beside it) gets the day of the first start and the newest
  // draw then held, so nothing is counted for it yet.
  void favouritesShowTheirDayAndHowTheyDidSince() {
    MakePages(60, true);
    const std::string savedPeriod = (*core_->history.Snapshot())[16].period;
    QVERIFY(core_->database()->AddFavourite("香港六合彩", {"搜索特码", "A+B*3", "20", "2024-02-01", savedPeriod}));
    const std::string newest = core_->history.Snapshot()->front().period;
    Restart();
    {
      // An earlier version on the same file adds a favourite: no date.
      sqlite3* raw = nullptr;
      QCOMPARE(sqlite3_open((dir_.path() + QStringLiteral("/6h.ini")).toUtf8().constData(), &raw), SQLITE_OK);
      QCOMPARE(sqlite3_exec(raw, "INSERT INTO 香港六合彩 (公式类, 公式, 参考数) VALUES ('搜索生肖', 'C-D', '6')",
                            nullptr, nullptr, nullptr),
               SQLITE_OK);
      sqlite3_close(raw);
    }
    for (int start = 0; start < 2; ++start) {
      MakePages(60, true);
      favourites_->DrawsReady("香港六合彩");
      Choose(QStringLiteral("全部公式"));
      const QAbstractItemModel& model = *List()->model();
      QCOMPARE(model.rowCount(), 2);
      // The earlier version's favourite, on top: the day of the first start.
      QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("C-D"));
      QCOMPARE(model.index(0, 3).data().toString(), QString::fromStdString(TodayDateText()));
      QCOMPARE(model.index(0, 4).data().toString(), QStringLiteral("收藏后：还没有新开奖"));
      QCOMPARE(core_->database()->ListFavourites("香港六合彩", "搜索生肖").at(0).savedPeriod, newest);
      // The favourite saved 16 draws ago: the command line's back-test of
      // those 16 draws.
      QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("2024-02-01"));
      const CliResult cli = RunCli({"backtest", "--draws", drawFile_, "--formula", "A+B*3", "--kind", "special",
                                    "--count", "20", "--last", "18"});
      QCOMPARE(cli.status, 0);
      const QJsonObject summary = JsonLines(cli.out).back();
      const int hits = summary["hits"].toInt();
      QCOMPARE(hits + summary["misses"].toInt(), 16);
      const QString since = model.index(1, 4).data().toString();
      const QString expected = QStringLiteral("收藏后：对 %1 期，错 %2 期，%3%，机会 %4%，p ")
                                   .arg(hits)
                                   .arg(16 - hits)
                                   .arg(OneDecimal(100.0 * hits / 16))
                                   .arg(OneDecimal(summary["chance"].toString().toDouble()));
      QVERIFY2(since.startsWith(expected), qPrintable(since + " / " + expected));
      if (start == 0) Restart();
    }
    // The link beside the list explains the figures.
    auto ok = ModalCatcher::ClickOk();
    QTest::mouseClick(Find<QPushButton>(favourites_, "收藏数字说明链接"), Qt::LeftButton);
    QCOMPARE(ok.seen(), 1);
    QCOMPARE(ok.text(), ui::Utf8Text(LuckExplanationText()));
  }

  // Store, filter by category, delete one stored row per checked row, with
  // an apostrophe and a quote in the formulas.
  void storeFilterAndDeleteRoundTrip() {
    MakePages(40, true);
    QCOMPARE(Store("搜特码头号单选框", "搜特码头号编辑框", "3", "A+B'C"), QStringLiteral("公式已收藏"));
    // The combo follows the stored category and lists it alone.
    QCOMPARE(Combo()->currentText(), QStringLiteral("搜特码头号"));
    QCOMPARE(Listed(), QStringList{"A+B'C|搜特码头号|3"});

    // A colour favourite: no item begins with its category, so the combo
    // stays and the colour row is not listed under the head filter.
    QCOMPARE(Store("搜特码波色单选框", "搜特码波色编辑框", "2", "B\"*2"), QStringLiteral("公式已收藏"));
    QCOMPARE(Combo()->currentText(), QStringLiteral("搜特码头号"));
    QCOMPARE(Listed(), QStringList{"A+B'C|搜特码头号|3"});
    // "搜索波色" lists the colour favourites.
    Choose(QStringLiteral("搜索波色"));
    QCOMPARE(Combo()->currentText(), QStringLiteral("搜索波色"));
    QCOMPARE(Listed(), QStringList{"B\"*2|搜特码波色|2"});

    QCOMPARE(Store("搜特码头号单选框", "搜特码头号编辑框", "3", "A+B'C"), QStringLiteral("公式已收藏"));
    QCOMPARE(Store("搜特码单选框", "搜索特码量编辑框", "12", "G-1"), QStringLiteral("公式已收藏"));
    QCOMPARE(Combo()->currentText(), QStringLiteral("搜索特码"));
    Choose(QStringLiteral("全部公式"));
    // Record order reversed: the newest on top.
    QCOMPARE(Listed(),
             (QStringList{"G-1|搜索特码|12", "A+B'C|搜特码头号|3", "B\"*2|搜特码波色|2", "A+B'C|搜特码头号|3"}));

    // Ctrl+C copies the selected rows as tab-separated lines.
    // (The message boxes took the activation; the window gets it back.)
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    List()->setFocus();
    QVERIFY(List()->hasFocus());
    List()->selectionModel()->select(QItemSelection(List()->model()->index(0, 0), List()->model()->index(1, 2)),
                                     QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    // (The day each was saved, and nothing counted since without the draws' kind.)
    const QString today = QString::fromStdString(TodayDateText());
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("G-1\t搜索特码\t12\t%1\t\nA+B'C\t搜特码头号\t3\t%1\t\n").arg(today));

    // Check two rows (their check boxes) and delete: one stored row each.
    ClickRow(1, true);
    ClickRow(2, true);
    QCOMPARE(List()->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QTest::mouseClick(Find<QPushButton>(favourites_, "删除选中公式"), Qt::LeftButton);
    QCOMPARE(Listed(), (QStringList{"G-1|搜索特码|12", "A+B'C|搜特码头号|3"}));
    // What the list shows is what the database holds.
    QCOMPARE(core_->database()->ListFavourites("香港六合彩").size(), std::size_t{2});
    // Another kind's table holds none of them.
    ShowKind("澳门六合彩");
    QCOMPARE(Listed(), QStringList{});
  }

  // A left click recalls the favourite onto the search tab: kind, count,
  // formula and the history the command line prints for them.
  void clickRecallsAFavourite() {
    MakePages(40, true);
    QCOMPARE(Store("搜索生肖单选框", "搜索生肖量编辑框", "5", "A*B'+C"), QStringLiteral("公式已收藏"));
    QCOMPARE(Store("搜特码单选框", "搜索特码量编辑框", "20", "C+D"), QStringLiteral("公式已收藏"));
    Choose(QStringLiteral("全部公式"));
    QCOMPARE(Listed().size(), 2);
    QSignalSpy recalls(favourites_, &FavouritesPage::recallRequested);
    auto* searchTabs = Find<QTabWidget>(window_.get(), "选择夹2");
    searchTabs->setCurrentIndex(0);
    ClickRow(1);
    QTRY_COMPARE(recalls.count(), 1);
    QCOMPARE(searchTabs->currentIndex(), 1);  // the search tab came forward
    QVERIFY(Find<QRadioButton>(search_, "搜索生肖单选框")->isChecked());
    QCOMPARE(Find<QLineEdit>(search_, "搜索生肖量编辑框")->text(), QStringLiteral("5"));
    QCOMPARE(FormulaBox()->text(), QStringLiteral("A*B'+C"));
    QCOMPARE(core_->searchSettings->Values().kind, PredictKind::Zodiac);
    const CliResult cli = RunCli({"history", "--draws", drawFile_, "--formula", "A*B'+C", "--kind", "zodiac", "--count",
                                  "5", "--periods", "20"});
    QCOMPARE(cli.status, 0);
    QCOMPARE(Find<QPlainTextEdit>(search_, "显示编辑框")->toPlainText(), AsShown(cli.out));
  }

  // With fewer than 27 draws a click recalls nothing.
  void clickWithTooFewDrawsRecallsNothing() {
    MakePages(26, true);
    QCOMPARE(Store("搜索生肖单选框", "搜索生肖量编辑框", "5", "A+B"), QStringLiteral("公式已收藏"));
    Retype(FormulaBox(), QStringLiteral("untouched"));
    QSignalSpy recalls(favourites_, &FavouritesPage::recallRequested);
    auto* searchTabs = Find<QTabWidget>(window_.get(), "选择夹2");
    searchTabs->setCurrentIndex(0);
    ClickRow(0);
    DrainEvents();  // the recall is decided once the click has been handled
    QCOMPARE(recalls.count(), 0);
    QCOMPARE(searchTabs->currentIndex(), 0);
    QCOMPARE(FormulaBox()->text(), QStringLiteral("untouched"));
  }

  // No table to add to, and a row the database refuses.
  void failedStoresSayWhy() {
    MakePages(40, false);
    QCOMPARE(Store("搜特码单选框", "搜索特码量编辑框", "20", "A+B"), QStringLiteral("公式添加失败"));
    cleanup();
    MakePages(40, true);
    // 参考数 holds at most 50 characters.
    QCOMPARE(Store("搜特码单选框", "搜索特码量编辑框", QString(60, '9'), "A+B"), QStringLiteral("公式收藏失败"));
    QCOMPARE(Listed(), QStringList{});
  }
};

QTEST_MAIN(FavouritesPageTest)
#include "FavouritesPage_test.moc"
