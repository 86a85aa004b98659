/*
 * Builds the per-row cache a verification reads: each row's parsed numbers and actual value,
 * computed once at construction, plus an identity check that a worker uses to decide whether its
 * cached rows still match the snapshot, table and kind.
 */
#include "search/PeriodDraws.h"

#include <algorithm>

namespace stellix {

PeriodDraw PeriodDraw::Of(const DrawRecord& draw, PredictKind kind) {
  PeriodDraw read;
  read.record = &draw;
  read.numbersRead = ReadDrawNumbers(draw, read.numbers);
  read.SetActual(kind, draw.ActualValue(kind));
  return read;
}

void PeriodDraw::SetActual(PredictKind kind, std::string value) {
  actual = std::move(value);
  item = ActualItemOf(kind, actual);
}

PeriodDraws::PeriodDraws(const DrawRows& draws, std::size_t rows, const NumberAttributeTable& table, PredictKind kind)
    : draws_(&draws), table_(&table), kind_(kind), places_(table) {
  // Asking for 500 rows of 300 draws keeps 300.
  rows = std::min(rows, draws.size());
  rows_.reserve(rows);
  for (std::size_t r = 0; r < rows; ++r) rows_.push_back(PeriodDraw::Of(draws[r], kind));
}

bool PeriodDraws::Holds(const DrawRows& draws, std::size_t rows, const NumberAttributeTable& table,
                        PredictKind kind) const {
  return draws_ == &draws && table_ == &table && kind_ == kind && rows_.size() == std::min(rows, draws.size());
}

}  // namespace stellix
