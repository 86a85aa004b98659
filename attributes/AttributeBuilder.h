#pragma once
// The attribute year, the lunar date and 按农历选择波色图 (lunarChecked) as
// one object: each change of the attribute year text rebuilds the attribute
// table.
// Not thread-safe on its own; the owner (the window thread, or the draw
// history while it loads) serialises calls, and readers only ever see the
// immutable tables it publishes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "attributes/LunarCalendar.h"
#include "attributes/NumberAttributeTable.h"

namespace stellix {

class AttributeBuilder {
 public:
  using TodayFn = std::function<CivilDate()>;
  // today: the clock (injectable for tests); the lunar date starts on it.
  explicit AttributeBuilder(TodayFn today = SystemToday);

  // A change of the attribute year text (typed, or written by the loader):
  // sets the lunar date from it (typed year with today's month and day
  // when lunarChecked, else 1 May 12:00 of the typed year; a date outside
  // 1901..2049 is refused and the old date stays), rebuilds the year grid
  // for the typed year and the lists for the lunar date's year.
  AttributeTablePtr RebuildAttributes(std::string_view attributeYearText, bool lunarChecked);

  // The button 查波色图 with a lunar date picked: rebuilds
  // only the lists and the group caption for that date's lunar year; the
  // year grid stays. Returns nothing (and changes nothing) when the date is
  // refused.
  AttributeTablePtr SetDateAndFillLabels(const CivilDate& date);

  // Sets the lunar date; false (date unchanged) outside 1901..2049.
  bool SetLunarDate(const CivilDate& date);
  const CivilDate& lunarDate() const { return date_; }
  AttributeTablePtr current() const { return current_; }

 private:
  TodayFn today_;
  CivilDate date_;
  AttributeTablePtr current_;
};

}  // namespace stellix
