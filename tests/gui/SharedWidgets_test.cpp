// The shared widgets: the lunar date box's range and lunar report, and the
// font faces' substitutions.
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "gui/GuiTestSupport.h"
#include "ui/FontFaces.h"
#include "ui/LunarDateBox.h"
#include "ui/QtTranslations.h"

using stellix::ui::LunarDateBox;

class SharedWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void lunarDateBoxRefusesYearsOutsideItsRange_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("taken");
    QTest::newRow("first day") << QDate(1901, 1, 1) << true;
    QTest::newRow("last day") << QDate(2049, 12, 31) << true;
    QTest::newRow("1900") << QDate(1900, 12, 31) << false;
    QTest::newRow("2050") << QDate(2050, 1, 1) << false;
    QTest::newRow("invalid") << QDate() << false;
  }
  void lunarDateBoxRefusesYearsOutsideItsRange() {
    QFETCH(QDate, date);
    QFETCH(bool, taken);
    LunarDateBox box;
    const QDate before(2024, 5, 1);
    QVERIFY(box.SetDate(before));
    QCOMPARE(box.SetDate(date), taken);
    QCOMPARE(box.date(), taken ? date : before);
  }

  void lunarDateBoxReportsTheLunarDate_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("caption");
    QTest::newRow("lunar new year 2024") << QDate(2024, 2, 10) << QStringLiteral("2024（龙)年1月1日");
    QTest::newRow("the day before") << QDate(2024, 2, 9) << QStringLiteral("2023（兔)年12月30日");
    QTest::newRow("a rat year") << QDate(2020, 6, 1) << QStringLiteral("2020（鼠)年4月10日");
  }
  void lunarDateBoxReportsTheLunarDate() {
    QFETCH(QDate, date);
    QFETCH(QString, caption);
    LunarDateBox box;
    QVERIFY(box.SetDate(date));
    QCOMPARE(box.LunarCaption(), caption);
  }

  void windowsFacesMapToInstalledFaces() {
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC"))) {
      QSKIP("Noto Sans CJK SC is not installed (fonts-noto-cjk)");
    }
    stellix::ui::InstallFontSubstitutions();
    for (const char* face : {"微软雅黑", "幼圆", "楷体", "隶书", "黑体"}) {
      const QStringList substitutes = QFont::substitutes(QString::fromUtf8(face));
      QVERIFY2(!substitutes.isEmpty(), face);
      for (const QString& substitute : substitutes) {
        QVERIFY2(QFontDatabase::families().contains(substitute, Qt::CaseInsensitive), qPrintable(substitute));
      }
    }
    // A label in 幼圆 draws Chinese text with a CJK face.
    QFont font(QStringLiteral("幼圆"));
    QVERIFY(QFontInfo(font).family().contains(QStringLiteral("CJK")));
  }

  void qtsOwnButtonsAreInChinese() {
    QVERIFY2(stellix::ui::InstallQtTranslations(), "Qt's translations (qt6-translations-l10n) are not installed");
    QMessageBox box(QMessageBox::Information, QStringLiteral("信息："), QStringLiteral("x"), QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
  }
};

STELLIX_GUI_TEST_MAIN(SharedWidgetsTest)
#include "SharedWidgets_test.moc"
