#include "storage/SettingsRow.h"

#include "text/TextCut.h"
#include "text/NumberText.h"

namespace stellix {

namespace {
constexpr std::string_view kTrue = "真";
constexpr std::string_view kFalse = "假";

// A typed field without the separator, so that no typed text can add a
// field and shift the ones after it when the row is read back.
std::string WithoutSeparators(std::string_view typed) {
  std::string field;
  field.reserve(typed.size());
  ForEachPiece(typed, kSettingsFieldSeparator, [&field](std::string_view piece) {
    field += piece;
    return true;
  });
  return field;
}
}  // namespace

std::optional<DisplaySettings> SettingsRow::Restore() const {
  // Only the first five fields are read, so a row of millions of
  // separators costs no more than a normal one.
  const FirstPiecesResult cut = FirstPieces(packed, kSettingsFieldSeparator, 5, 5);
  if (cut.count <= 4) return std::nullopt;
  const std::vector<std::string_view>& fields = cut.pieces;
  DisplaySettings display;
  display.textColour = static_cast<std::uint32_t>(ReadWholeNumber(fields[0]));
  display.backgroundColour = static_cast<std::uint32_t>(ReadWholeNumber(fields[1]));
  display.lunarChecked = fields[2] == kTrue;
  display.planPeriods = std::string(fields[3]);
  display.planAccuracy = std::string(fields[4]);
  return display;
}

SettingsRow SettingsRow::Make(std::string lotteryKind, const DisplaySettings& display) {
  SettingsRow row;
  row.lotteryKind = std::move(lotteryKind);
  const std::string separator(kSettingsFieldSeparator);
  row.packed = std::to_string(display.textColour) + separator + std::to_string(display.backgroundColour) + separator +
               std::string(display.lunarChecked ? kTrue : kFalse) + separator + WithoutSeparators(display.planPeriods) +
               separator + WithoutSeparators(display.planAccuracy);
  return row;
}

}  // namespace stellix
