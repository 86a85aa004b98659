// stellix_search_screenshots: PNGs of the search tab during and after a
// formula search (a found row selected, its history shown) and of the
// favourites page holding stored favourites, in the main window, on the
// real Hong Kong draws (a generated history when ../shared/data is missing).
//
// usage: stellix_search_screenshots OUT_DIR
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/windows/MainWindow.h"
#include "app/ProgramCore.h"
#include "search/windows/FavouritesPage.h"
#include "search/windows/SearchPage.h"
#include "gui/SearchTabFixture.h"
#include "gui/GuiTestSupport.h"
#include "screenshots/TourSupport.h"
#include "storage/Database.h"
#include "ui/FontFaces.h"
#include "ui/SponsorPanel.h"

namespace {

using namespace stellix;

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 60000) {
  return test::WaitUntil(condition, timeoutMs);
}

using test::Pause;
using test::Save;

// Stores the formula box's text under the selected kind, closing the message.
void StoreFavourite(QWidget& window) {
  QTimer::singleShot(50, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  window.findChild<QPushButton*>(QStringLiteral("超级链接框2"))->click();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: stellix_search_screenshots OUT_DIR\n", stderr);
    return 2;
  }
  ui::SponsorPanel::PrepareWebEngine();
  QApplication app(argc, argv);
  ui::InstallProgramFonts();
  test::InstallTourLanguage();
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());

  QTemporaryDir folder;
  std::string drawFile = std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv";
  if (!std::filesystem::exists(drawFile)) {
    drawFile = folder.filePath(QStringLiteral("draws.csv")).toStdString();
    test::WriteDrawFile(drawFile, 200);
  }
  auto opened = Database::Open(folder.filePath(QStringLiteral("6h.ini")).toStdString());
  if (!opened) return 1;
  ProgramCore core(std::move(opened.database), LoadSource{});
  MainWindow window(core);
  test::LoadDrawFile(core.history, drawFile);  // as a load brings them, after the creation sequence
  // The kind's lists as a switch to it reads them.
  core.BeginKind("香港六合彩");
  core.TakeKindRecords(ReadKindRecords(core.database(), "香港六合彩"));
  window.show();
  auto* search = window.findChild<SearchPage*>();
  auto* favourites = window.findChild<FavouritesPage*>();
  auto* left = window.findChild<QTabWidget*>(QStringLiteral("选择夹1"));
  auto* right = window.findChild<QTabWidget*>(QStringLiteral("选择夹2"));
  auto* button = window.findChild<QPushButton*>(QStringLiteral("开始搜索公式按钮"));
  auto* found = window.findChild<QTreeView*>(QStringLiteral("找公式列表框"));
  search->SetSearchEnabled(true);
  search->SetSearchSeed(1);
  right->setCurrentIndex(1);
  left->setCurrentIndex(1);
  // A minimum the search takes over a second to fill 28 rows with (16 hits
  // of 18), so that the first picture catches it running.
  auto* minimum = window.findChild<QLineEdit*>(QStringLiteral("编辑框1"));
  minimum->setText(QStringLiteral("88"));
  emit minimum->textEdited(minimum->text());
  bool ok = true;

  button->click();
  ok &= WaitFor([&] { return found->model()->rowCount() >= 5; });
  // The candidate box and the status bar are sampled a few times a second:
  // let one sample pass so the picture shows the running search.
  Pause(300);
  if (!core.formulaSearch.Running())
    std::fprintf(stderr, "search-running.png: the search had ended before the picture was taken\n");
  ok &= Save(window, out.filePath(QStringLiteral("search-running.png")));
  ok &= WaitFor([&] { return !core.formulaSearch.Running() && button->text() == ui::Tr("开始搜索公式"); });
  Pause(300);
  found->setFocus();
  found->selectionModel()->setCurrentIndex(found->model()->index(2, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Pause(100);
  // The history box scrolled to its end: the summary line with the
  // accuracy's chance level and p-value.
  auto* display = window.findChild<QPlainTextEdit*>(QStringLiteral("显示编辑框"));
  display->moveCursor(QTextCursor::End);
  display->ensureCursorVisible();
  Pause(100);
  ok &= Save(window, out.filePath(QStringLiteral("search-ended-history.png")));

  // Three favourites: the selected row's formula, a head formula and a
  // colour formula, then the page listing every category.
  StoreFavourite(window);
  Pause(200);
  window.findChild<QRadioButton*>(QStringLiteral("搜特码头号单选框"))->click();
  window.findChild<QLineEdit*>(QStringLiteral("公式编辑框"))->setText(QStringLiteral("A+B*2-C"));
  StoreFavourite(window);
  Pause(200);
  window.findChild<QRadioButton*>(QStringLiteral("搜特码波色单选框"))->click();
  window.findChild<QLineEdit*>(QStringLiteral("公式编辑框"))->setText(QStringLiteral("G*7+D'"));
  StoreFavourite(window);
  Pause(200);
  favourites->SelectCategoryStartingWith(QStringLiteral("全部公式"));
  Pause(100);
  ok &= Save(window, out.filePath(QStringLiteral("favourites.png")));

  window.ShutDown(MainWindow::SaveSettings::No);
  return ok ? 0 : 1;
}
