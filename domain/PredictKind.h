#pragma once
// The five kinds of prediction: what property of the next special number a
// formula predicts (the number itself, its zodiac sign, its head digit, its
// tail digit or its colour wave). The formula search, the history view, the
// favourites and the plan slots all use this one enum; every name a kind
// goes by is in the one table below.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/NumberText.h"

namespace stellix {

enum class PredictKind : std::uint8_t { Numbers, Zodiac, Head, Tail, Colour };

struct PredictKindNames {
  PredictKind kind;
  std::string_view commandName;   // stellix-cli's option value and JSON field
  std::string_view kindText;      // the kind text PredictFromDraw reads ("" for numbers)
  std::string_view category;      // 公式类 of a favourite found with this kind
  std::string_view defaultCount;  // the reference count a kind starts with
  std::string_view caption;       // the kind as a choice of kinds names it
};

inline constexpr std::array<PredictKindNames, 5> kPredictKindNames = {{
    {PredictKind::Numbers, "special", "", "搜索特码", "20", "特码"},
    {PredictKind::Zodiac, "zodiac", "生肖", "搜索生肖", "6", "生肖"},
    {PredictKind::Head, "head", "头", "搜特码头号", "2", "头"},
    {PredictKind::Tail, "tail", "尾", "搜特码尾号", "4", "尾"},
    {PredictKind::Colour, "colour", "波色", "搜特码波色", "2", "波色"},
}};

inline constexpr std::array<PredictKind, 5> kPredictKinds = {PredictKind::Numbers, PredictKind::Zodiac,
                                                             PredictKind::Head, PredictKind::Tail, PredictKind::Colour};

constexpr const PredictKindNames& NamesOf(PredictKind kind) {
  return kPredictKindNames[static_cast<std::size_t>(kind)];
}

// "生肖", "头", "尾", "波色"; any other text means numbers.
PredictKind PredictKindFromText(std::string_view kindText);
inline std::string_view PredictKindText(PredictKind kind) { return NamesOf(kind).kindText; }
// "搜索特码", "搜索生肖", "搜特码头号", "搜特码尾号", "搜特码波色".
inline std::string_view SearchKindCategory(PredictKind kind) { return NamesOf(kind).category; }
// "20", "6", "2", "4", "2".
inline std::string_view DefaultReferenceCountText(PredictKind kind) { return NamesOf(kind).defaultCount; }
// The same count as a number: 20, 6, 2, 4, 2.
inline int DefaultReferenceCount(PredictKind kind) { return ReadWholeNumber(DefaultReferenceCountText(kind)); }
// special, zodiac, head, tail, colour.
inline std::string_view PredictKindCommandName(PredictKind kind) { return NamesOf(kind).commandName; }
// The kind a command name stands for; nothing for any other name.
std::optional<PredictKind> PredictKindFromCommandName(std::string_view name);

}  // namespace stellix
