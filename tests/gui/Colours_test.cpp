// The core's 0x00BBGGRR colours and Qt's colours convert both ways.
#include <QtTest>

#include "ui/Colours.h"

class ColoursTest : public QObject {
  Q_OBJECT
 private slots:
  // In 0x00BBGGRR the red byte is the lowest. So 0x123456 is red 0x56, green 0x34 and blue 0x12,
  // and 255 is pure red.
  void convertsBothWays_data() {
    QTest::addColumn<uint>("bgr");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red 255") << 255u << QColor(255, 0, 0);
    QTest::newRow("draw green 32768") << 32768u << QColor(0, 128, 0);
    QTest::newRow("year green 65280") << 65280u << QColor(0, 255, 0);
    QTest::newRow("blue 0xFF0000") << 0xFF0000u << QColor(0, 0, 255);
    QTest::newRow("mixed 0x123456") << 0x123456u << QColor(0x56, 0x34, 0x12);
  }
  // Each row is checked in both directions, so the two conversions must be exact inverses for
  // these values.
  void convertsBothWays() {
    QFETCH(uint, bgr);
    QFETCH(QColor, colour);
    QCOMPARE(stellix::ui::ToQColor(bgr), colour);
    QCOMPARE(stellix::ui::ToBgr(colour), bgr);
  }
};

QTEST_MAIN(ColoursTest)
#include "Colours_test.moc"
