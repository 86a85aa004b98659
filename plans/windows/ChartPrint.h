#pragma once
// The chart printed: the canvas with its labels as shown (recorded, so its
// texts print as text) on the first page, the verification grid below it
// in the grid's texts and colours, its header repeated on each page.

#include "ui/PrintDocument.h"

class QString;
class QTableView;
class QWidget;

namespace stellix {

// `kind`: the lottery kind the chart shows.
ui::PrintDocument ChartDocument(QWidget& canvas, const QTableView& grid, const QString& kind);

}  // namespace stellix
