#pragma once
// The draws a verification reads, read once: each row's seven numbers (the
// basis of a compiled formula's prediction) and its actual value for the
// kind (the target of the hit test), with where the table's lists put each
// special number. A search verifies many candidates over the same rows, so
// its workers keep one PeriodDraws per snapshot, table and kind instead of
// reading every row again for every candidate.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "domain/PredictKind.h"
#include "formula/CompiledFormula.h"
#include "formula/ItemListed.h"
#include "formula/PredictionItems.h"

namespace stellix {

struct PeriodDraw {
  const DrawRecord* record = nullptr;
  DrawNumbers numbers;
  bool numbersRead = false;  // the row's text is seven two-digit numbers (ReadDrawNumbers)
  std::string actual;        // the row's actual value for the kind
  ActualItem item;           // the actual value as an item of the kind

  static PeriodDraw Of(const DrawRecord& draw, PredictKind kind);
  // Sets the actual value (and its item).
  void SetActual(PredictKind kind, std::string value);
};

class PeriodDraws {
 public:
  PeriodDraws() = default;
  // The first `rows` rows of the draws (all of them when there are fewer).
  // The draws and the table must outlive this object.
  PeriodDraws(const DrawRows& draws, std::size_t rows, const NumberAttributeTable& table, PredictKind kind);

  // Whether this holds the first `rows` rows of these draws for this table
  // and kind (by identity: the caller keeps the snapshot alive).
  bool Holds(const DrawRows& draws, std::size_t rows, const NumberAttributeTable& table, PredictKind kind) const;

  std::size_t size() const { return rows_.size(); }
  const PeriodDraw& operator[](std::size_t r) const { return rows_[r]; }
  const DrawRows& Draws() const { return *draws_; }
  const NumberAttributeTable& Table() const { return *table_; }
  const NumberPlaces& Places() const { return places_; }
  PredictKind Kind() const { return kind_; }

 private:
  const DrawRows* draws_ = nullptr;
  const NumberAttributeTable* table_ = nullptr;
  PredictKind kind_ = PredictKind::Numbers;
  std::vector<PeriodDraw> rows_;
  NumberPlaces places_;
};

}  // namespace stellix
