#pragma once
// The lunar date box (农历日期框): holds a Gregorian date, refuses dates whose
// year is outside 1901..2049 (the old date stays) and reports the lunar
// date and the sign of the lunar year through the core's calendar. Its
// calendar popup shows the lunar day under each Gregorian day.

#include <QDate>
#include <QDateEdit>

#include <optional>

#include "attributes/LunarCalendar.h"

namespace stellix::ui {

class LunarDateBox : public QDateEdit {
  Q_OBJECT
 public:
  explicit LunarDateBox(QWidget* parent = nullptr);

  // False, and the date unchanged, for an invalid date or a year outside
  // 1901..2049.
  bool SetDate(const QDate& date);
  CivilDate Civil() const;
  // The lunar date of the box's date.
  LunarDate Lunar() const;
  // The sign of the lunar year, "鼠".."猪".
  QString ZodiacName() const;
  // "2024（龙)年5月3日": the lunar year, its sign, month and day, as the
  // label 农历标签 shows them.
  QString LunarCaption() const;

  static bool InRange(const QDate& date);
  static CivilDate ToCivil(const QDate& date) { return {date.year(), date.month(), date.day()}; }
};

}  // namespace stellix::ui
