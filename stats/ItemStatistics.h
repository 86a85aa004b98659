#pragma once
// How often each item of a kind came out in the newest N draws, how often it
// should by the share of the 49 numbers that belong to it, how long it has
// been missing and its longest absence: the table of the statistics page and
// of `stellix-cli stats`.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "stats/StatItems.h"

namespace stellix {

// The hottest items are drawn red and the coldest blue.
enum class ItemHeat : std::uint8_t { Plain, Hot, Cold };

struct ItemFigures {
  std::string item;
  int count = 0;               // appearances in the range (平码: each regular cell)
  double percent = 0;          // 100 x count / appearances in the range (N, or 6N for 平码)
  double expectedPercent = 0;  // 100 x numbers of the item / 49
  int omission = 0;            // draws since it last came out, over the whole grid (D: never)
  int maxOmission = 0;         // longest run without it inside the range, end runs included
  ItemHeat heat = ItemHeat::Plain;
};

struct ItemStatistics {
  StatItemKind kind = StatItemKind::Special;
  std::size_t draws = 0;           // D, every draw of the grid
  std::size_t range = 0;           // N, the newest draws counted
  std::size_t appearances = 0;     // N, or 6N for 平码
  std::vector<ItemFigures> items;  // in the kind's item order

  // The count the item's share of the numbers leads one to expect.
  double ExpectedCount(const ItemFigures& figures) const {
    return figures.expectedPercent * static_cast<double>(appearances) / 100.0;
  }
};

// The figures of every item of `kind` over the newest `range` draws of
// `draws` (row 0 the newest; a range above the draws' number is cut to it),
// the expected shares taken from `table` (the attribute table of the newest
// draw's year). Hot and cold: see MarkHeat.
ItemStatistics ComputeItemStatistics(const DrawRows& draws, StatItemKind kind, std::size_t range,
                                     const NumberAttributeTable& table);

// Marks the hottest and the coldest items by count: five of each, or half
// the items (rounded down) when a kind has fewer than ten, and with them
// every item whose count equals a border item's (so more may be marked, and
// equal counts always share a mark). No item is both: where one group of
// equal counts reaches over both borders it is cold when it holds the lowest
// count, hot when it holds the highest, and unmarked otherwise (all counts
// equal: nothing is marked).
void MarkHeat(std::vector<ItemFigures>& items);
// The mark of the column 冷热: "热", "冷", or nothing.
std::string_view HeatText(ItemHeat heat);

// The attribute table of the newest draw's year (the year box's table of
// that year, 按农历选择波色图 unchecked); an empty grid, or a period with no
// year from 1901 to 2049, gives a table without lists.
AttributeTablePtr TableOfNewestDraw(const DrawRows& draws);

}  // namespace stellix
