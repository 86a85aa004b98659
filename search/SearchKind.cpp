/*
 * Maps each search kind to its prediction kind, its count box's default text and its favourite
 * category; every switch names all five kinds and falls back to the Special kind's values.
 */
#include "search/SearchKind.h"

namespace stellix {

PredictKind PredictKindOf(SearchKind kind) {
  switch (kind) {
    // Special searches predict the number itself.
    case SearchKind::Special: return PredictKind::Numbers;
    case SearchKind::Zodiac: return PredictKind::Zodiac;
    case SearchKind::Head: return PredictKind::Head;
    case SearchKind::Tail: return PredictKind::Tail;
    case SearchKind::Colour: return PredictKind::Colour;
  }
  // Reached only for a value outside the enum's five named kinds.
  return PredictKind::Numbers;
}

std::string_view DefaultCountBoxText(SearchKind kind) {
  switch (kind) {
    case SearchKind::Special: return "20";
    case SearchKind::Zodiac: return "6";
    case SearchKind::Head: return "2";
    case SearchKind::Tail: return "4";
    case SearchKind::Colour: return "2";
  }
  return "20";
}

std::string_view SearchKindCategory(SearchKind kind) {
  switch (kind) {
    case SearchKind::Special: return "搜索特码";
    case SearchKind::Zodiac: return "搜索生肖";
    case SearchKind::Head: return "搜特码头号";
    case SearchKind::Tail: return "搜特码尾号";
    case SearchKind::Colour: return "搜特码波色";
  }
  return "搜索特码";
}

}  // namespace stellix
