#include "domain/PredictKind.h"

namespace stellix {

PredictKind PredictKindFromText(std::string_view kindText) {
  if (kindText == "生肖") return PredictKind::Zodiac;
  if (kindText == "头") return PredictKind::Head;
  if (kindText == "尾") return PredictKind::Tail;
  if (kindText == "波色") return PredictKind::Colour;
  return PredictKind::Numbers;
}

std::string_view PredictKindText(PredictKind kind) {
  switch (kind) {
    case PredictKind::Zodiac: return "生肖";
    case PredictKind::Head: return "头";
    case PredictKind::Tail: return "尾";
    case PredictKind::Colour: return "波色";
    case PredictKind::Numbers: break;
  }
  return "";
}

}  // namespace stellix
