/*
 * Derives a row's draw text, and the special number's actual value for each prediction kind, from
 * the row's cells.
 */
#include "domain/DrawRecord.h"

#include "text/Utf8Characters.h"

namespace stellix {

std::string DrawRecord::DrawText() const {
  std::string text;
  text.reserve(14);
  for (int i = 0; i < 6; ++i) text += cells[i];
  // The substr clamps to the cell's size, so an empty seventh cell adds nothing.
  text += std::string_view(cells[6]).substr(0, 2);
  return text;
}

std::string DrawRecord::ActualValue(PredictKind kind) const {
  std::string_view cell = cells[6];
  if (cell.empty()) return {};  // a draw without its special number has no actual value
  switch (kind) {
    case PredictKind::Numbers:
      return std::string(cell.substr(0, 2));
    case PredictKind::Zodiac:
      return std::string(Utf8LastCharacter(cell));
    case PredictKind::Head:
      return std::string(cell.substr(0, 1));
    case PredictKind::Tail:
      // A one-byte cell has no second byte, so its tail is empty.
      return std::string(cell.size() >= 2 ? cell.substr(1, 1) : std::string_view());
    case PredictKind::Colour:
      return std::string(WaveName(WaveOf(cell.substr(0, 2))));
  }
  return {};
}

}  // namespace stellix
