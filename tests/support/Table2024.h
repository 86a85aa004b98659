#pragma once
// The number attribute table of 2024 (the year of the dragon), built once
// for every test that predicts or decorates draws of that year.

#include "attributes/NumberAttributeTable.h"

namespace stellix::test {

inline const AttributeTablePtr& Table2024() {
  static const AttributeTablePtr table = NumberAttributeTable::ForYear(2024);
  return table;
}

}  // namespace stellix::test
