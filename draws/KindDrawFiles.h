#pragma once
// The draw file of each kind in a data folder, in the layout
// period,date,n1,...,n6,special, and the data server's option that names it.
// The draw store writes these files; the data server serves them.

#include <array>
#include <string_view>

#include "domain/LotteryKind.h"

namespace stellix {

struct KindDrawFile {
  LotteryKind kind;
  std::string_view fileName;
  std::string_view serverOption;
};
inline constexpr std::array<KindDrawFile, 3> kKindDrawFiles = {{
    {LotteryKind::HongKong, "hk-draws.csv", "--hk"},
    {LotteryKind::Macau, "macau-draws.csv", "--macau"},
    {LotteryKind::NewMacau, "new-macau-draws.csv", "--new-macau"},
}};

constexpr std::string_view DrawFileName(LotteryKind kind) {
  for (const KindDrawFile& file : kKindDrawFiles) {
    if (file.kind == kind) return file.fileName;
  }
  return {};
}

}  // namespace stellix
