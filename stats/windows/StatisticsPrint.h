#pragma once
// The statistics printed: the bar chart of the counts on the first page
// (recorded from the chart as shown, so it prints as sharp lines and text)
// and the table of every item's figures below it, in the order and the
// colours the table shows, its header repeated on each page.

#include "domain/DrawRecord.h"
#include "ui/PrintDocument.h"

class QTableView;
class QWidget;

namespace stellix {

struct ItemStatistics;

// `draws`: the history the figures were computed from (row 0 the newest),
// for the period range in the title.
ui::PrintDocument StatisticsDocument(const ItemStatistics& statistics, const DrawRows& draws, const QTableView& table,
                                     QWidget& chart);

}  // namespace stellix
