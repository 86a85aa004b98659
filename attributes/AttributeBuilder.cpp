#include "attributes/AttributeBuilder.h"

#include <algorithm>

#include "domain/BallNumber.h"
#include "text/NumberText.h"

namespace stellix {

namespace {

constexpr std::array<std::string_view, 10> kStems = {"癸", "甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬"};
constexpr std::array<std::string_view, 12> kBranches = {"亥", "子", "丑", "寅", "卯", "辰",
                                                        "巳", "午", "未", "申", "酉", "戌"};
// Branch of each zodiac sign, in the sign order 鼠 .. 猪.
constexpr std::array<std::string_view, 12> kSignBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                            "午", "未", "申", "酉", "戌", "亥"};

struct NayinPair {
  std::string_view first, second;
  int element;  // 0 金, 1 木, 2 水, 3 火, 4 土
};

// The traditional sixty-pair nayin table, as pairs sharing one element.
constexpr NayinPair kNayin[] = {
    {"甲子", "乙丑", 0}, {"丙子", "丁丑", 2}, {"戊子", "己丑", 3}, {"甲戌", "乙亥", 3}, {"丙戌", "丁亥", 4},
    {"戊戌", "己亥", 1}, {"甲申", "乙酉", 2}, {"丙申", "丁酉", 3}, {"戊申", "己酉", 4}, {"甲午", "乙未", 0},
    {"丙午", "丁未", 2}, {"戊午", "己未", 3}, {"甲辰", "乙巳", 3}, {"丙辰", "丁巳", 4}, {"戊辰", "己巳", 1},
    {"甲寅", "乙卯", 2}, {"丙寅", "丁卯", 3}, {"戊寅", "己卯", 4}, {"庚子", "辛丑", 4}, {"壬子", "癸丑", 1},
    {"庚戌", "辛亥", 0}, {"壬戌", "癸亥", 2}, {"庚申", "辛酉", 1}, {"壬申", "癸酉", 0}, {"庚午", "辛未", 4},
    {"壬午", "癸未", 1}, {"庚辰", "辛巳", 0}, {"壬辰", "癸巳", 2}, {"庚寅", "辛卯", 1}, {"壬寅", "癸卯", 0},
};

int NayinElementOf(std::string_view pair) {
  for (const NayinPair& p : kNayin)
    if (p.first == pair || p.second == pair) return p.element;
  return 4;  // unreachable: every stem-branch pair of equal parity is listed
}

std::string TableCaption(std::string_view year, std::string_view sign) {
  std::string caption(year);
  caption += "（";
  caption += sign;
  caption += "）年生肖波色表";
  return caption;
}

// The 17 lists for lunar year y. Number n takes the sign and nayin element of
// the year y - n + 1: k is the non-negative offset of that year from the
// 癸亥 year 1923 in the sixty-year cycle.
void FillAttributeLabels(NumberAttributeTable& table, int lunarYear) {
  table.lunarYear = lunarYear;
  for (auto& list : table.zodiacLists) list.clear();
  for (auto& list : table.elementLists) list.clear();
  for (int n = 1; n <= 49; ++n) {
    int k = (lunarYear - 1922 - n) % 60;
    if (k < 0) k += 60;
    std::string pair(kStems[static_cast<std::size_t>(k % 10)]);
    const std::string_view branch = kBranches[static_cast<std::size_t>(k % 12)];
    pair += branch;
    const std::string item = TwoDigits(n) + ",";
    table.elementLists[static_cast<std::size_t>(NayinElementOf(pair))] += item;
    const auto sign = std::find(kSignBranches.begin(), kSignBranches.end(), branch) - kSignBranches.begin();
    table.zodiacLists[static_cast<std::size_t>(sign)] += item;
  }
  table.groupCaption = TableCaption(std::to_string(lunarYear), ZodiacOfYear(lunarYear));

  // Derived forms used by predictions.
  for (std::size_t s = 0; s < 12; ++s) {
    const std::string& list = table.zodiacLists[s];
    std::uint8_t count = 0;
    for (std::size_t at = 0; at + 1 < list.size(); at += 3)
      table.zodiacNumbers[s][count++] = static_cast<std::uint8_t>((list[at] - '0') * 10 + (list[at + 1] - '0'));
    table.zodiacNumberCount[s] = count;
  }
  table.elementDigitOrder.clear();
  for (const std::string& list : table.elementLists)
    for (char c : list)
      if (c != ',' && table.elementDigitOrder.find(c) == std::string::npos) table.elementDigitOrder += c;
}

// The year grid: row 1 the merged title, row 2 the sign names, rows 3..7 the
// numbers 1..49 walking backwards through the signs from the year's own sign.
void FillYearGrid(NumberAttributeTable& table, int year, std::string_view sign) {
  for (auto& row : table.grid)
    for (auto& cell : row) cell = YearGridCell{};
  table.gridTitle = TableCaption(std::to_string(year), sign);
  table.grid[1][1].text = table.gridTitle;
  for (std::size_t c = 1; c <= 12; ++c) table.grid[2][c].text = kZodiacNames[c - 1];
  const auto found = std::find(kZodiacNames.begin(), kZodiacNames.end(), sign);
  const int column = found == kZodiacNames.end() ? 12 : static_cast<int>(found - kZodiacNames.begin()) + 1;
  int cursor = column;
  for (int n = 1; n <= 49; ++n) {
    YearGridCell& cell = table.grid[static_cast<std::size_t>(3 + (n - 1) / 12)][static_cast<std::size_t>(cursor)];
    cell.text = std::to_string(n);
    cell.background = YearGridBackground(WaveOf(TwoDigits(n)));
    cell.hasBackground = true;
    if (--cursor == 0) cursor = 12;
  }
  table.zodiacCursor = cursor;
  table.signIndexOfColumn[0] = -1;
  for (std::size_t c = 1; c <= 12; ++c) table.signIndexOfColumn[c] = static_cast<int>(c) - 1;
}

}  // namespace

AttributeBuilder::AttributeBuilder(TodayFn today) : today_(std::move(today)), date_(today_()) {}

bool AttributeBuilder::SetLunarDate(const CivilDate& date) {
  if (!ToLunar(date)) return false;
  date_ = date;
  return true;
}

AttributeTablePtr AttributeBuilder::RebuildAttributes(std::string_view attributeYearText, bool lunarChecked) {
  const int typedYear = ReadWholeNumber(attributeYearText);
  CivilDate date{typedYear, 5, 1};
  if (lunarChecked) {
    const CivilDate today = today_();
    date.month = today.month;
    date.day = today.day;
  }
  // An attribute year text that is no year in 1901..2049 leaves the old date.
  SetLunarDate(date);
  const auto lunar = ToLunar(date_);
  const int lunarYear = lunar ? lunar->year : 0;

  auto table = std::make_shared<NumberAttributeTable>();
  FillYearGrid(*table, typedYear, ZodiacOfYear(lunarYear));
  FillAttributeLabels(*table, lunarYear);
  current_ = table;
  return current_;
}

AttributeTablePtr AttributeBuilder::SetDateAndFillLabels(const CivilDate& date) {
  if (!SetLunarDate(date)) return nullptr;
  auto table = current_ ? std::make_shared<NumberAttributeTable>(*current_) : std::make_shared<NumberAttributeTable>();
  FillAttributeLabels(*table, ToLunar(date_)->year);
  current_ = table;
  return current_;
}

}  // namespace stellix
