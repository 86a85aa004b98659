#pragma once
// The zodiac and element names and the three colour waves of the numbers
// 1..49: the captions that define them, the lookup and the grid colours.

#include <array>
#include <cstdint>
#include <string_view>

namespace stellix {

// Zodiac names in year-grid column order 1..12 (index 0..11 here).
inline constexpr std::array<std::string_view, 12> kZodiacNames = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                                  "马", "羊", "猴", "鸡", "狗", "猪"};
inline constexpr std::array<std::string_view, 5> kElementNames = {"金", "木", "水", "火", "土"};

// The three fixed colour-wave captions (each ends with one blank).
inline constexpr std::string_view kRedWaveCaption = "红波：01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46 ";
inline constexpr std::string_view kBlueWaveCaption = "蓝波：03 04 09 10 14 15 20 25 26 31 36 37 41 42 47 48 ";
inline constexpr std::string_view kGreenWaveCaption = "绿波：05 06 11 16 17 21 22 27 28 32 33 38 39 43 44 49 ";

// Substring membership in a caption, as every lookup by label caption works.
// The empty text (a draw cell left empty, a text that is no number) is in no
// list, although it occurs in every caption.
bool CaptionHolds(std::string_view caption, std::string_view numberText);

enum class Wave : std::uint8_t { Red, Blue, Green };

// Colour of a number text: "红" when the text occurs in the red caption, else
// "绿" when it occurs in the green caption, else "蓝" (also for any text in
// no list, such as "00" or "50"). Independent of the year.
Wave WaveOf(std::string_view numberText);
std::string_view WaveName(Wave wave);  // "红", "蓝", "绿"
// Background colours (0x00BBGGRR) of the year grid: red 255, green 65280,
// blue 0xFF0000.
std::uint32_t YearGridBackground(Wave wave);

// Background colours (0x00BBGGRR) of the draw grid: red 255, green 32768,
// blue 0xFF0000.
std::uint32_t DrawGridBackground(Wave wave);

}  // namespace stellix
