#pragma once
// Deterministic sample histories for stellix-feedd when it is given no data
// file for a kind: the same date always gives the same draws.

#include <chrono>
#include <string_view>
#include <vector>

#include "draws/FeedWriter.h"

namespace stellix::feedd {

// Hong Kong style: draws on Tuesdays, Thursdays and Saturdays of the
// previous and the current year up to `today`, numbered per year
// ("2025001"), newest first.
std::vector<FeedDraw> SampleHongKongDraws(std::chrono::year_month_day today);

// Macau style: one draw every day of the previous and the current year up
// to `today`, numbered by day of the year ("2025001"), newest first. `salt`
// tells the kinds apart.
std::vector<FeedDraw> SampleDailyDraws(std::chrono::year_month_day today, std::string_view salt);

}  // namespace stellix::feedd
