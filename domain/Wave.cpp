/*
 * Sorts number texts into colour waves by substring search in the wave captions, and maps each
 * wave to its name and its grid colours.
 */
#include "domain/Wave.h"

namespace stellix {

bool CaptionHolds(std::string_view caption, std::string_view numberText) {
  return !numberText.empty() && caption.find(numberText) != std::string_view::npos;
}

Wave WaveOf(std::string_view numberText) {
  // Red is tried first. The substring search matches single digits too: "7" occurs inside "07" in
  // the red caption, so "7" is red.
  if (CaptionHolds(kRedWaveCaption, numberText)) return Wave::Red;
  if (CaptionHolds(kGreenWaveCaption, numberText)) return Wave::Green;
  return Wave::Blue;
}

std::string_view WaveName(Wave wave) {
  switch (wave) {
    case Wave::Red:
      return "红";
    case Wave::Green:
      return "绿";
    case Wave::Blue:
      break;
  }
  return "蓝";
}

std::uint32_t YearGridBackground(Wave wave) {
  switch (wave) {
    case Wave::Red:
      return 255;
    case Wave::Green:
      return 65280;
    case Wave::Blue:
      break;
  }
  return 0xFF0000;
}

std::uint32_t DrawGridBackground(Wave wave) {
  switch (wave) {
    case Wave::Red:
      return 255;
    case Wave::Green:
      // 32768 is 0x008000, a darker green than the year grid's 65280 (0x00FF00).
      return 32768;
    case Wave::Blue:
      break;
  }
  return 0xFF0000;
}

}  // namespace stellix
