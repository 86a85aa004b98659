// The shared widgets: the lunar date box's range and lunar report, and the
// font faces' substitutions.
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

#include "gui/GuiTestSupport.h"
#include "ui/FontFaces.h"
#include "ui/LunarDateBox.h"
#include "ui/ProgramLanguage.h"

using stellix::ui::LunarDateBox;

class SharedWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  // Rows cover both bounds of the accepted range (1901-01-01 and 2049-12-31), one day past each
  // bound, and a null QDate, which counts as outside the range.
  void lunarDateBoxRefusesYearsOutsideItsRange_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("taken");
    QTest::newRow("first day") << QDate(1901, 1, 1) << true;
    QTest::newRow("last day") << QDate(2049, 12, 31) << true;
    QTest::newRow("1900") << QDate(1900, 12, 31) << false;
    QTest::newRow("2050") << QDate(2050, 1, 1) << false;
    QTest::newRow("invalid") << QDate() << false;
  }
  // A date inside the range is set first, so a refusal can be told apart from a reset: for the
  // 2050 row SetDate returns false and date() must still read 2024-05-01.
  void lunarDateBoxRefusesYearsOutsideItsRange() {
    QFETCH(QDate, date);
    QFETCH(bool, taken);
    LunarDateBox box;
    // This date must itself be accepted, or the comparison of date() with before would not show
    // that a refused date leaves the box unchanged.
    const QDate before(2024, 5, 1);
    QVERIFY(box.SetDate(before));
    QCOMPARE(box.SetDate(date), taken);
    QCOMPARE(box.date(), taken ? date : before);
  }

  // A caption reads as the lunar year's number, its animal in brackets, then the lunar month and
  // day. 2024-02-09 is the 30th of the twelfth month, so one day earlier both the year (2023) and
  // the animal (兔) change back.
  void lunarDateBoxReportsTheLunarDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("caption");
    QTest::newRow("lunar new year 2024") << QDate(2024, 2, 10) << QStringLiteral("2024（龙)年1月1日");
    QTest::newRow("the day before") << QDate(2024, 2, 9) << QStringLiteral("2023（兔)年12月30日");
    QTest::newRow("a rat year") << QDate(2020, 6, 1) << QStringLiteral("2020（鼠)年4月10日");
  }
  // The caption is compared character for character, so any change to its punctuation or layout
  // must be made in these rows too.
  void lunarDateBoxReportsTheLunarDate() {
    QFETCH(QDate, date);
    QFETCH(QString, caption);
    LunarDateBox box;
    QVERIFY(box.SetDate(date));
    QCOMPARE(box.LunarCaption(), caption);
  }

  // The test is skipped rather than failed when the CJK family is missing, because every
  // substitute is checked against the installed families.
  void windowsFacesMapToInstalledFaces() {
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC"))) {
      QSKIP("Noto Sans CJK SC is not installed (fonts-noto-cjk)");
    }
    // The substitutions are read back through QFont::substitutes, so they must land in QFont's
    // table for the whole process, not in a single font.
    stellix::ui::InstallFontSubstitutions();
    for (const char* face : {"微软雅黑", "幼圆", "楷体", "隶书", "黑体"}) {
      const QStringList substitutes = QFont::substitutes(QString::fromUtf8(face));
      // Each face needs at least one substitute, and each substitute must be installed (names
      // compared without case), so a mapping to an absent family fails here and names that family.
      QVERIFY2(!substitutes.isEmpty(), face);
      for (const QString& substitute : substitutes) {
        QVERIFY2(QFontDatabase::families().contains(substitute, Qt::CaseInsensitive), qPrintable(substitute));
      }
    }
    // A label in 幼圆 draws Chinese text with a CJK face.
    QFont font(QStringLiteral("幼圆"));
    // QFontInfo gives the family actually resolved, so this checks that the substitution takes
    // effect when drawing, not only that it is listed.
    QVERIFY(QFontInfo(font).family().contains(QStringLiteral("CJK")));
  }

  // Qt's own buttons and the program's texts follow the installed language;
  // a text composed at run time is translated piece by piece.
  void textsFollowTheLanguage() {
    using stellix::ui::Language;
    // A false return fails the test at once, with the reason given as the message.
    QVERIFY2(stellix::ui::InstallLanguage(Language::Simplified), "qt6-translations-l10n is not installed");
    // Under Simplified, Tr leaves the text unchanged, while Qt's own Ok button still takes its
    // text from the installed translation.
    QMessageBox simplified(QMessageBox::Information, stellix::ui::Tr("信息："), QStringLiteral("x"), QMessageBox::Ok);
    QCOMPARE(simplified.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(simplified.windowTitle(), QStringLiteral("信息："));
    // ShownText passes Simplified text through untouched, including digits and spacing.
    QCOMPARE(stellix::ui::ShownText(std::string_view("香港六合彩：4288 期")), QStringLiteral("香港六合彩：4288 期"));

    QVERIFY(stellix::ui::InstallLanguage(Language::Traditional));
    // Under Traditional, both Qt's button and the program's title are translated.
    QMessageBox traditional(QMessageBox::Information, stellix::ui::Tr("信息："), QStringLiteral("x"), QMessageBox::Ok);
    QCOMPARE(traditional.button(QMessageBox::Ok)->text(), QStringLiteral("確定"));
    QCOMPARE(traditional.windowTitle(), QStringLiteral("資訊："));
    // The draw store composes "无法写入文件夹 " + folder + "：" + reason; the
    // literal is translated (with the term 文件夹 → 資料夾), the rest is not.
    QCOMPARE(stellix::ui::ShownText(std::string_view("无法写入文件夹 /tmp/a：No space")),
             QStringLiteral("無法寫入資料夾 /tmp/a：No space"));
    // Simplified is put back and Tr is checked to be identity again, so later tests in the same
    // process see untranslated texts.
    QVERIFY(stellix::ui::InstallLanguage(Language::Simplified));
    QCOMPARE(stellix::ui::Tr("信息："), QStringLiteral("信息："));
  }

  void theLanguageFollowsTheLocaleUnlessChosen() {
    using stellix::ui::Language;
    using stellix::ui::LanguageOfLocale;
    // A Chinese locale in Hong Kong, Taiwan or Macau, or any locale with the Hant script (even
    // with territory CN), gives Traditional. The next loop shows that mainland, Singapore,
    // English-in-Hong-Kong and C give Simplified.
    for (const char* name : {"zh_HK", "zh_TW", "zh_MO", "zh_Hant_CN"}) {
      QCOMPARE(LanguageOfLocale(QLocale(QString::fromLatin1(name))), Language::Traditional);
    }
    for (const char* name : {"zh_CN", "zh_SG", "en_HK", "en_US", "C"}) {
      QCOMPARE(LanguageOfLocale(QLocale(QString::fromLatin1(name))), Language::Simplified);
    }
    // The new temporary folder holds no stored choice, so nothing is read yet. The second store
    // must replace the first, not keep it.
    QTemporaryDir folder;
    const std::filesystem::path path = folder.path().toStdString();
    QVERIFY(!stellix::ui::StoredLanguage(path).has_value());
    QVERIFY(stellix::ui::StoreLanguage(path, Language::Traditional));
    QCOMPARE(stellix::ui::StoredLanguage(path), std::optional(Language::Traditional));
    QVERIFY(stellix::ui::StoreLanguage(path, Language::Simplified));
    QCOMPARE(stellix::ui::StoredLanguage(path), std::optional(Language::Simplified));
  }
};

STELLIX_GUI_TEST_MAIN(SharedWidgetsTest)
#include "SharedWidgets_test.moc"
