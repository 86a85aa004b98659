#pragma once
// Draws for the search tests: small hand-made histories whose special
// numbers decide each period's hit, and the real Hong Kong draws when the
// shared data folder is present.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "draws/DrawCsv.h"
#include "draws/DrawHistory.h"
#include "domain/DrawRecord.h"

namespace stellix::test {

inline AttributeTablePtr Table2024() {
  static const AttributeTablePtr table = NumberAttributeTable::ForYear(2024);
  return table;
}

inline std::string Two(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// One draw per special number, newest first (specials[0] is grid row 1);
// the regular numbers are 01..06 and the periods count down from 2024100.
inline DrawRows MakeDraws(const std::vector<int>& specials) {
  const AttributeTablePtr table = Table2024();
  DrawRows rows;
  for (std::size_t i = 0; i < specials.size(); ++i) {
    DrawRecord record;
    record.period = std::to_string(2024100 - static_cast<int>(i));
    for (int c = 0; c < 6; ++c) record.cells[static_cast<std::size_t>(c)] = Two(c + 1);
    const std::string special = Two(specials[i]);
    record.cells[6] = special + " " + std::string(table->ElementOf(special)) + std::string(table->ZodiacOf(special));
    rows.push_back(record);
  }
  return rows;
}

inline std::string RealDrawFile() { return std::string(STELLIX_TEST_DATA_DIR) + "/hk-draws.csv"; }

// The real Hong Kong draws as the loader leaves them (decorated with the
// tables of their years, for a fixed today); nothing when the file is
// missing.
inline std::optional<DrawSnapshot> RealDraws() {
  if (!std::filesystem::exists(RealDrawFile())) return std::nullopt;
  DrawHistory history([] { return CivilDate{2025, 12, 28}; });
  AppendDraws(history, ReadDrawCsvFile(RealDrawFile()));
  return history.Snapshot();
}

}  // namespace stellix::test
