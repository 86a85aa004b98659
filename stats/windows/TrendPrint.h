#pragma once
// The trend grid printed: every draw row and the summary rows over as many
// pages as it takes, the header row (期号 and the items) on each, the balls
// in the grid's colours and, for a single-valued kind, the lines joining
// them from row to row. Built on the window thread from the model; the
// document holds only plain texts and colours, so its PDF can be written
// on a worker.

#include "ui/PrintDocument.h"

namespace stellix {

class TrendGridModel;

// The document of the grid the model shows (an empty table without one).
ui::PrintDocument TrendDocument(const TrendGridModel& model);

}  // namespace stellix
