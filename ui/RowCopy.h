#pragma once
// Ctrl+C on a list copies its selected rows as tab-separated text: one line
// per row in the order the list shows them, every column's displayed text,
// so a user can paste found or stored formulas into a sheet or a note.

#include <QString>

class QAbstractItemView;

namespace stellix::ui {

// The selected rows of `view` as tab-separated lines (each ended by "\n");
// empty when nothing is selected.
QString SelectedRowsText(const QAbstractItemView& view);

// Adds the copy shortcut to `view`; it puts SelectedRowsText on the clipboard.
void AddRowCopy(QAbstractItemView& view);

}  // namespace stellix::ui
