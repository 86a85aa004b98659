#include "storage/SettingsRow.h"

#include "text/TextCut.h"
#include "text/NumberText.h"

namespace stellix {

namespace {
constexpr std::string_view kTrue = "真";
constexpr std::string_view kFalse = "假";
}  // namespace

std::optional<DisplaySettings> SettingsRow::Restore() const {
  const std::vector<std::string> fields = SplitPieces(packed, kSettingsFieldSeparator);
  if (fields.size() <= 4) return std::nullopt;
  DisplaySettings display;
  display.textColour = static_cast<std::uint32_t>(ReadWholeNumber(fields[0]));
  display.backgroundColour = static_cast<std::uint32_t>(ReadWholeNumber(fields[1]));
  display.lunarChecked = fields[2] == kTrue;
  display.planPeriods = fields[3];
  display.planAccuracy = fields[4];
  return display;
}

SettingsRow SettingsRow::Make(std::string lotteryKind, const DisplaySettings& display) {
  SettingsRow row;
  row.lotteryKind = std::move(lotteryKind);
  const std::string separator(kSettingsFieldSeparator);
  row.packed = std::to_string(display.textColour) + separator + std::to_string(display.backgroundColour) +
               separator + std::string(display.lunarChecked ? kTrue : kFalse) + separator +
               display.planPeriods + separator + display.planAccuracy;
  return row;
}

}  // namespace stellix
