#pragma once
// The five search kinds of the formula search: what property of the next
// special number a formula is searched for, with the kind text handed to
// PredictFromDraw, the default of the kind's count box and the category
// (公式类) a favourite of the kind is stored under.

#include <array>
#include <cstdint>
#include <string_view>

#include "formula/PredictFromDraw.h"

namespace stellix {

enum class SearchKind : std::uint8_t { Special, Zodiac, Head, Tail, Colour };

inline constexpr std::array<SearchKind, 5> kSearchKinds = {SearchKind::Special, SearchKind::Zodiac,
                                                            SearchKind::Head, SearchKind::Tail,
                                                            SearchKind::Colour};

PredictKind PredictKindOf(SearchKind kind);
// "20", "6", "2", "4", "2".
std::string_view DefaultCountBoxText(SearchKind kind);
// "搜索特码", "搜索生肖", "搜特码头号", "搜特码尾号", "搜特码波色".
std::string_view SearchKindCategory(SearchKind kind);

}  // namespace stellix
