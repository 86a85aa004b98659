/*
 * Turns draw cells into item indices: ReadDrawItems reads the six regular numbers and the special
 * cell, with the element and zodiac characters after its blank, and ItemsOfDraw maps them to one
 * kind's indices, the number-based kinds through ItemOfNumber. MakeLabels and ItemMemberCounts
 * follow the same index order, so a count, a label and a member count with equal index belong to
 * the same item. StatItemLabels builds the labels of all nine kinds once, on its first call,
 * stored by the kind's enum value.
 */
#include "stats/StatItems.h"

#include "domain/BallNumber.h"
#include "domain/Wave.h"
#include "text/Utf8Characters.h"

namespace stellix {

namespace {

// The number 1..49 written by the first two bytes of a cell when `rest` may
// follow them; 0 for anything else ("", "00", "50", "7x").
std::uint8_t NumberOfCell(std::string_view cell, bool restAllowed) {
  const std::optional<int> number = CellNumber(cell);
  if (!number || !IsBallNumber(*number)) return 0;
  // Text past two bytes is accepted only where `restAllowed` is set and a blank follows the
  // digits: "07 木狗" gives 7 as the special cell but 0 as a regular one.
  if (cell.size() > 2 && !(restAllowed && cell[2] == ' ')) return 0;
  return static_cast<std::uint8_t>(*number);
}

template <std::size_t N>
std::int8_t IndexOfName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<std::int8_t>(i);
  // A name not in the list gives -1, which ReadDrawItems keeps as missing.
  return -1;
}

// The first UTF-8 character of a text.
std::string_view FirstCharacter(std::string_view text) { return Utf8Prefix(text, 1); }

// The item of a number (1..49) for the kinds that depend on the number alone.
int ItemOfNumber(StatItemKind kind, int number) {
  switch (kind) {
    case StatItemKind::Special:
    case StatItemKind::Regular:
      return number - 1;
    case StatItemKind::Colour:
      // The colour's index is the Wave's underlying value.
      return static_cast<int>(WaveOf(TwoDigits(number)));
    case StatItemKind::Head:
      // 1..9 give head 0, 40..49 give head 4: five items.
      return number / 10;
    case StatItemKind::Tail:
      return number % 10;
    case StatItemKind::Parity:
      // 49 is the third item, 和, for parity and size alike; 25 counts as 大 (0), 24 as 小 (1).
      return number == 49 ? 2 : (number % 2 == 1 ? 0 : 1);
    case StatItemKind::Size:
      return number == 49 ? 2 : (number >= 25 ? 0 : 1);
    case StatItemKind::Zodiac:
    case StatItemKind::Element:
      // Zodiac and element depend on the year, not the number: ItemsOfDraw takes them from the
      // cell text and ItemMemberCounts from the table, so neither reaches here.
      break;
  }
  return -1;
}

// Entries of a list "01,13,25," (each number followed by ",").
int ListEntries(std::string_view list) {
  int entries = 0;
  // Counts commas: "01,13,25," gives 3.
  for (char c : list) entries += c == ',' ? 1 : 0;
  return entries;
}

std::vector<std::string> MakeLabels(StatItemKind kind) {
  std::vector<std::string> labels;
  switch (kind) {
    case StatItemKind::Special:
    case StatItemKind::Regular:
      for (int n = 1; n <= 49; ++n) labels.push_back(TwoDigits(n));
      break;
    case StatItemKind::Zodiac:
      for (std::string_view name : kZodiacNames) labels.emplace_back(name);
      break;
    case StatItemKind::Colour:
      for (Wave wave : {Wave::Red, Wave::Blue, Wave::Green}) labels.emplace_back(WaveName(wave));
      break;
    case StatItemKind::Element:
      for (std::string_view name : kElementNames) labels.emplace_back(name);
      break;
    case StatItemKind::Head:
      for (int d = 0; d <= 4; ++d) labels.push_back(std::to_string(d));
      break;
    case StatItemKind::Tail:
      for (int d = 0; d <= 9; ++d) labels.push_back(std::to_string(d));
      break;
    case StatItemKind::Parity:
      labels = {"单", "双", "和"};
      break;
    case StatItemKind::Size:
      labels = {"大", "小", "和"};
      break;
  }
  return labels;
}

}  // namespace

std::optional<StatItemKind> StatItemKindFromCommandName(std::string_view name) {
  for (const StatItemKindNames& names : kStatItemKindNames)
    if (names.commandName == name) return names.kind;
  return std::nullopt;
}

const std::vector<std::string>& StatItemLabels(StatItemKind kind) {
  // A function-local static, initialised once and thread-safely; its nine slots are indexed by the
  // kind's enum value.
  static const std::array<std::vector<std::string>, 9> labels = [] {
    std::array<std::vector<std::string>, 9> all;
    for (const StatItemKindNames& names : kStatItemKindNames)
      all[static_cast<std::size_t>(names.kind)] = MakeLabels(names.kind);
    return all;
  }();
  return labels[static_cast<std::size_t>(kind)];
}

DrawItems ReadDrawItems(const DrawRecord& record) {
  DrawItems items;
  // Regular cells take no suffix, so any text after the digits makes them 0.
  for (std::size_t i = 0; i < 6; ++i) items.regular[i] = NumberOfCell(record.cells[i], false);
  const std::string_view special = record.cells[6];
  items.special = NumberOfCell(special, true);
  // "07 木狗": the element and the zodiac are the two characters after the blank.
  const std::size_t blank = special.find(' ');
  if (blank != std::string_view::npos) {
    const std::string_view attributes = special.substr(blank + 1);
    // Only exactly two characters after the blank are read; otherwise element and zodiac stay -1.
    if (Utf8Length(attributes) == 2) {
      items.element = IndexOfName(kElementNames, FirstCharacter(attributes));
      items.zodiac = IndexOfName(kZodiacNames, Utf8LastCharacter(attributes));
    }
  }
  return items;
}

std::size_t ItemsOfDraw(StatItemKind kind, const DrawItems& draw, std::array<std::uint8_t, 6>& out) {
  int item = -1;
  switch (kind) {
    case StatItemKind::Regular: {
      std::size_t count = 0;
      for (std::uint8_t number : draw.regular)
        if (number != 0) out[count++] = static_cast<std::uint8_t>(number - 1);
      return count;
    }
    case StatItemKind::Zodiac:
      item = draw.zodiac;
      break;
    case StatItemKind::Element:
      item = draw.element;
      break;
    default:
      // A draw without a special number gives no item for the number-based kinds.
      if (draw.special != 0) item = ItemOfNumber(kind, draw.special);
      break;
  }
  if (item < 0) return 0;
  out[0] = static_cast<std::uint8_t>(item);
  return 1;
}

std::vector<int> ItemMemberCounts(StatItemKind kind, const NumberAttributeTable& table) {
  std::vector<int> counts(StatItemCount(kind), 0);
  if (kind == StatItemKind::Zodiac) {
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = ListEntries(table.zodiacLists[i]);
  } else if (kind == StatItemKind::Element) {
    for (std::size_t i = 0; i < counts.size(); ++i) counts[i] = ListEntries(table.elementLists[i]);
  } else {
    // Each number lands in one item, so the counts add up to 49: heads give 9, 10, 10, 10, 10, and
    // parity gives 24, 24, 1.
    for (int number = 1; number <= 49; ++number) ++counts[static_cast<std::size_t>(ItemOfNumber(kind, number))];
  }
  return counts;
}

}  // namespace stellix
