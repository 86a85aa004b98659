#pragma once
// The settings row (id 1 of table 配置): the saved lottery kind in 配1 and
// five display settings packed into 配2, joined by the full-width bar "｜".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stellix {

inline constexpr std::string_view kSettingsFieldSeparator = "｜";

// The controls 配2 restores; the defaults are the controls' initial values
// where the program fixes them (the colours are the window's choice).
struct DisplaySettings {
  std::uint32_t textColour = 0;        // 颜色选择器1, 0x00BBGGRR
  std::uint32_t backgroundColour = 0;  // 颜色选择器2, 0x00BBGGRR
  bool lunarChecked = true;            // 按农历选择波色图
  std::string planPeriods = "20";      // 方案期编辑框, as typed
  std::string planAccuracy = "70";     // 找方案准确率, as typed
  friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

// The history box's colours (颜色选择器1, 颜色选择器2), 0x00BBGGRR, as the
// program starts with them.
struct HistoryColours {
  std::uint32_t text = 0x000000;
  std::uint32_t background = 0xFFFFFF;
};

struct SettingsRow {
  std::string lotteryKind;  // 配1; empty when the row is missing
  std::string packed;       // 配2; empty when NULL

  // The display settings when 配2 splits into more than four fields (fields
  // after the fifth are ignored); nothing otherwise, and the controls keep
  // their initial values. Colours read as whole numbers (0 for a text that
  // is not one); field 3 checks the box only when it is "真".
  std::optional<DisplaySettings> Restore() const;

  // The row written at shut-down: 配2 := colour 1 ｜ colour 2 ｜ 真/假 ｜
  // periods ｜ accuracy, colours as decimal integers. A "｜" typed into
  // periods or accuracy is dropped, so the row keeps its five fields.
  static SettingsRow Make(std::string lotteryKind, const DisplaySettings& display);
};

}  // namespace stellix
