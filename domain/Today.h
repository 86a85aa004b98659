#pragma once
// "Today" as the program reads it everywhere: the date of the local clock
// (the time zone the process runs in), as the draw feeds, the attribute
// table's lunar year and the sample histories need it.

#include <chrono>

namespace stellix {

std::chrono::year_month_day LocalToday();

}  // namespace stellix
