// The main window in each language: in Traditional Chinese (zh_HK) no
// control, tab, column header or grid cell shows a Simplified-only character,
// the controls are found by the same names, and a text the core composes is
// shown translated; in Simplified Chinese the texts are the source texts. The
// player's choice of language survives a restart.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <set>

#include "app/ProgramCore.h"
#include "app/windows/MainWindow.h"
#include "gui/GuiTestSupport.h"
#include "storage/Database.h"
#include "support/FeeddProcess.h"
#include "ui/LanguageChoice.h"
#include "ui/ProgramLanguage.h"

using namespace stellix;
using stellix::test::Find;
using stellix::test::WaitUntil;

namespace {

// The characters the installed translation changes: those of the
// catalogue's source texts that differ from their translation at the same
// place and appear in no translation. A text showing
// one of them in Traditional Chinese was not translated.
std::set<char16_t> SimplifiedOnlyCharacters() {
  std::set<char16_t> changed;
  std::set<char16_t> traditional;
  QFile list(QStringLiteral(":/translations/stellix_texts.txt"));
  if (!list.open(QIODevice::ReadOnly)) return changed;
  for (QString source : QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    source.replace(QChar(0xE000), u'\n');
    const QString translated = ui::Tr(source.toUtf8().constData());
    for (const QChar c : translated) traditional.insert(c.unicode());
    if (translated.size() != source.size()) continue;
    for (qsizetype i = 0; i < source.size(); ++i) {
      if (source[i] != translated[i]) changed.insert(source[i].unicode());
    }
  }
  // A character a term replaces but a translation holds (件 of 文件 → 檔案,
  // which 軟件 keeps) is no sign of a text left untranslated.
  std::set<char16_t> simplifiedOnly;
  for (const char16_t c : changed) {
    if (!traditional.count(c)) simplifiedOnly.insert(c);
  }
  return simplifiedOnly;
}

// Every text the window shows on its controls, tabs and column headers, and
// the first rows of its grids, each with where it was found.
QList<QPair<QString, QString>> ShownTexts(QWidget& window) {
  QList<QPair<QString, QString>> texts;
  for (auto* button : window.findChildren<QAbstractButton*>()) texts.append({button->objectName(), button->text()});
  for (auto* label : window.findChildren<QLabel*>()) texts.append({label->objectName(), label->text()});
  for (auto* group : window.findChildren<QGroupBox*>()) texts.append({group->objectName(), group->title()});
  for (auto* tabs : window.findChildren<QTabWidget*>()) {
    for (int tab = 0; tab < tabs->count(); ++tab) texts.append({tabs->objectName(), tabs->tabText(tab)});
  }
  for (auto* view : window.findChildren<QTableView*>()) {
    QAbstractItemModel* model = view->model();
    if (model == nullptr) continue;
    for (int column = 0; column < model->columnCount(); ++column) {
      texts.append({view->objectName(), model->headerData(column, Qt::Horizontal).toString()});
      for (int row = 0; row < std::min(model->rowCount(), 5); ++row) {
        texts.append({view->objectName(), model->index(row, column).data().toString()});
      }
    }
  }
  return texts;
}

}  // namespace

class LanguagesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::FeeddProcess> feedd_;
  QTemporaryDir folder_;

  // Opens the main window on a fresh database, loads Hong Kong and runs
  // `check` on it.
  template <typename Check>
  void WithLoadedWindow(const QString& name, Check check) {
    auto opened = Database::Open(folder_.filePath(name).toStdString());
    QVERIFY(opened.database);
    ProgramCore core(std::move(opened.database), LoadSource{feedd_->Base()});
    MainWindow window(core);
    window.show();
    QSignalSpy finished(&window, &MainWindow::loadFinished);
    QTest::mouseClick(Find<QRadioButton>(window, "香港六合彩单选框"), Qt::LeftButton);
    QVERIFY(WaitUntil([&] { return finished.count() > 0; }, 60000));
    check(window);
  }

 private slots:
  void initTestCase() {
    feedd_ = std::make_unique<test::FeeddProcess>(std::vector<std::string>{});
    QVERIFY(feedd_->ok());
    QVERIFY(folder_.isValid());
  }
  void cleanup() { ui::InstallLanguage(ui::Language::Simplified); }

  void traditionalShowsNoSimplifiedCharacter() {
    QVERIFY(ui::InstallLanguage(ui::Language::Traditional));
    const std::set<char16_t> simplified = SimplifiedOnlyCharacters();
    QVERIFY2(simplified.size() > 100, "the catalogue's texts were not read");
    WithLoadedWindow(QStringLiteral("hk.ini"), [&](MainWindow& window) {
      // Controls keep their names; their texts are Traditional.
      QCOMPARE(Find<QPushButton>(window, "开始搜索公式按钮")->text(), QStringLiteral("開始搜尋公式"));
      auto* tabs = Find<QTabWidget>(window, "选择夹1");
      QCOMPARE(tabs->tabText(0), QStringLiteral("開獎記錄"));
      QCOMPARE(Find<QTableView>(window, "开奖高级表格")->model()->headerData(0, Qt::Horizontal).toString(),
               QStringLiteral("開獎期號"));
      int checked = 0;
      QStringList untranslated;
      for (const auto& [where, text] : ShownTexts(window)) {
        const bool simplifiedLeft =
            std::any_of(text.begin(), text.end(), [&](QChar c) { return simplified.count(c.unicode()) > 0; });
        if (simplifiedLeft) untranslated << where + QStringLiteral(": ") + text;
        ++checked;
      }
      QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
      QVERIFY(checked > 100);
    });
  }

  void simplifiedShowsTheSourceTexts() {
    QVERIFY(ui::InstallLanguage(ui::Language::Simplified));
    WithLoadedWindow(QStringLiteral("cn.ini"), [](MainWindow& window) {
      QCOMPARE(Find<QPushButton>(window, "开始搜索公式按钮")->text(), QStringLiteral("开始搜索公式"));
      QCOMPARE(Find<QTabWidget>(window, "选择夹1")->tabText(0), QStringLiteral("开奖记录"));
      QCOMPARE(Find<QTableView>(window, "开奖高级表格")->model()->headerData(0, Qt::Horizontal).toString(),
               QStringLiteral("开奖期号"));
    });
  }

  // Choosing 繁體中文 in the combo stores the choice; the next start (which
  // reads the data folder) installs it; choosing 简体中文 goes back.
  void theChoiceSurvivesARestart() {
    QTemporaryDir data;
    QVERIFY(ui::InstallProgramLanguage(data.path().toStdString()) == ui::LanguageOfLocale(QLocale::system()));
    for (const auto& [item, language] :
         {std::pair{1, ui::Language::Traditional}, std::pair{0, ui::Language::Simplified}}) {
      ui::LanguageChoice choice;
      auto* combo = Find<QComboBox>(choice, "语言组合框");
      // The choice says it applies at the next start; close that box.
      QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (auto* box = qobject_cast<QMessageBox*>(widget)) box->accept();
        }
      });
      combo->setCurrentIndex(item);
      emit combo->activated(item);
      QCOMPARE(ui::StoredLanguage(data.path().toStdString()), std::optional(language));
      QCOMPARE(ui::InstallProgramLanguage(data.path().toStdString()), language);
      QCOMPARE(ui::Tr("开奖记录"),
               language == ui::Language::Traditional ? QStringLiteral("開獎記錄") : QStringLiteral("开奖记录"));
    }
  }
};

STELLIX_GUI_TEST_MAIN(LanguagesTest)
#include "Languages_test.moc"
