#pragma once
// What a prediction is made of: numbers, zodiac signs, heads, tails or
// colour waves.

#include <cstdint>
#include <string_view>

namespace stellix {

enum class PredictKind : std::uint8_t { Numbers, Zodiac, Head, Tail, Colour };

// "生肖", "头", "尾", "波色"; any other text means numbers.
PredictKind PredictKindFromText(std::string_view kindText);
std::string_view PredictKindText(PredictKind kind);  // "" for numbers

}  // namespace stellix
