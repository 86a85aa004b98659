#pragma once
// The nine things a player counts in the draws (特码, 平码, 生肖, 波色, 五行,
// 头, 尾, 单双, 大小), their items in the order every list shows them, which
// items each draw brought out, and how many of the numbers 1..49 belong to
// each item. The statistics, the trend grid, the CLI and the pages all read
// items through here, so they agree on every name and order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"

namespace stellix {

enum class StatItemKind : std::uint8_t { Special, Regular, Zodiac, Colour, Element, Head, Tail, Parity, Size };

struct StatItemKindNames {
  StatItemKind kind;
  std::string_view commandName;  // stellix-cli's --item value
  std::string_view caption;      // the page's combo box text
};

inline constexpr std::array<StatItemKindNames, 9> kStatItemKindNames = {{
    {StatItemKind::Special, "special", "特码"},
    {StatItemKind::Regular, "regular", "平码"},
    {StatItemKind::Zodiac, "zodiac", "生肖"},
    {StatItemKind::Colour, "colour", "波色"},
    {StatItemKind::Element, "element", "五行"},
    {StatItemKind::Head, "head", "头"},
    {StatItemKind::Tail, "tail", "尾"},
    {StatItemKind::Parity, "parity", "单双"},
    {StatItemKind::Size, "size", "大小"},
}};

constexpr const StatItemKindNames& NamesOf(StatItemKind kind) {
  return kStatItemKindNames[static_cast<std::size_t>(kind)];
}
inline std::string_view StatItemCommandName(StatItemKind kind) { return NamesOf(kind).commandName; }
inline std::string_view StatItemCaption(StatItemKind kind) { return NamesOf(kind).caption; }
// The kind a command name stands for; nothing for any other name.
std::optional<StatItemKind> StatItemKindFromCommandName(std::string_view name);

// Every kind but 平码 takes one value a draw (the special number's), so the
// trend grid joins its balls with a line.
inline bool IsSingleValued(StatItemKind kind) { return kind != StatItemKind::Regular; }

// The items of a kind in list order: "01".."49"; 鼠..猪; 红 蓝 绿; 金 木 水 火
// 土; "0".."4"; "0".."9"; 单 双 和; 大 小 和.
const std::vector<std::string>& StatItemLabels(StatItemKind kind);
inline std::size_t StatItemCount(StatItemKind kind) { return StatItemLabels(kind).size(); }

// What one draw brought out, read from its cells as the grid shows them:
// the numbers (0 for a cell that holds no number from 1 to 49), and the
// element and zodiac written after the special number (-1 when missing).
struct DrawItems {
  std::array<std::uint8_t, 6> regular{};
  std::uint8_t special = 0;
  std::int8_t element = -1;  // index into kElementNames
  std::int8_t zodiac = -1;   // index into kZodiacNames
};
DrawItems ReadDrawItems(const DrawRecord& record);

// The item indices of one kind that a draw brought out, into `out` (room for
// six); returns how many. A single-valued kind gives at most one; 平码 gives
// one per regular cell that holds a number.
std::size_t ItemsOfDraw(StatItemKind kind, const DrawItems& draw, std::array<std::uint8_t, 6>& out);

// How many of the numbers 1..49 belong to each item of the kind: 1 for every
// number of 特码 and 平码; the zodiac and element lists of `table` (a table
// without lists gives 0); the fixed waves and digit rules otherwise.
std::vector<int> ItemMemberCounts(StatItemKind kind, const NumberAttributeTable& table);

}  // namespace stellix
