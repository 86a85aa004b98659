#pragma once
// The small draw history the statistics tests count by eye: six draws of
// 2024 (the table of 2024: 49, 25, 13, 1 are 龙, 10 is 羊, 3 is 虎), newest
// first. The tests mostly look at the newest four (rows 0..3).
//
//   row  period    regular            special  zodiac wave head tail 单双 大小 element
//   0    2024006   01 02 03 04 05 06  49       龙     绿   4    9    和   和   土
//   1    2024005   01 02 03 04 05 07  10       羊     蓝   1    0    双   小   金
//   2    2024004   11 12 13 14 15 16  49       龙     绿   4    9    和   和   土
//   3    2024003   01 02 03 04 05 06  25       龙     蓝   2    5    单   大   金
//   4    2024002   20 21 22 23 24 26  10       羊     蓝   1    0    双   小   金
//   5    2024001   30 31 32 33 34 35  03       虎     蓝   0    3    单   小   金

#include "support/DrawBuilders.h"

namespace stellix::test {

// As a draw file carries them.
inline std::vector<FeedDraw> CountedByEyeFeed() {
  return {
      Draw("2024006", {1, 2, 3, 4, 5, 6, 49}),       Draw("2024005", {1, 2, 3, 4, 5, 7, 10}),
      Draw("2024004", {11, 12, 13, 14, 15, 16, 49}), Draw("2024003", {1, 2, 3, 4, 5, 6, 25}),
      Draw("2024002", {20, 21, 22, 23, 24, 26, 10}), Draw("2024001", {30, 31, 32, 33, 34, 35, 3}),
  };
}

// As the loader leaves them.
inline const DrawRows& CountedByEyeDraws() {
  static const DrawSnapshot draws = HistoryOf(CountedByEyeFeed());
  return *draws;
}

}  // namespace stellix::test
