#pragma once
// What one candidate of either search (formulas, plans) is verified against:
// the draws and the attribute table as the draw history publishes them,
// taken once per candidate so that a reload takes effect with the next one.

#include <functional>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"

namespace stellix {

struct SearchInputs {
  DrawSnapshot draws;
  AttributeTablePtr table;
};
using SearchInputsProvider = std::function<SearchInputs()>;

}  // namespace stellix
