#pragma once
// A printed document: a title line at the top of every page (what is
// printed, its kind, its period range and the day), an optional figure on
// the first page (a chart, recorded as a picture), a table over as many
// pages as it takes with its header repeated on each, and "第 N / M 页" at
// the bottom. The same painting serves the print preview (a QPrinter) and
// the PDF file (a QPdfWriter); it reads only the document's own plain data,
// so a PDF can be written on a worker thread.

#include <QPageLayout>
#include <QPicture>
#include <QString>

#include <functional>
#include <stop_token>
#include <vector>

#include "ui/PrintedTable.h"

class QPagedPaintDevice;

namespace stellix::ui {

struct PrintDocument {
  QString title;  // PrintTitle
  QPicture figure;
  QSizeF figureSize;  // the figure's own size; empty: no figure
  PrintedTable table;
};

// "走势图　特码　2024001 – 2024090（90 期）　2026-12-14": empty parts are left out.
QString PrintTitle(const QString& document, const QString& kind, const QString& firstPeriod, const QString& lastPeriod,
                   int periods);

// "第 N / M 页".
QString PageNumberText(int page, int pages);

// A4 with the program's margins, in the orientation given.
QPageLayout A4Layout(QPageLayout::Orientation orientation);

// The rows each page holds, as [first, last) ranges; the first page's
// starts below the figure. A table without rows still has one page.
std::vector<std::pair<int, int>> PageRows(const PrintDocument& document, const QPageLayout& layout);

// Called after each page is painted: (pages done, pages in all).
using PageProgress = std::function<void(int done, int pages)>;

// Paints the document on `device` with the device's page layout. False
// when `stop` was asked for before the last page (the device then holds
// part of it) or the painter could not begin.
bool PaintDocument(QPagedPaintDevice& device, const PrintDocument& document, std::stop_token stop = {},
                   const PageProgress& progress = {});

// Writes the document as a PDF file at `path`, whole or not at all (a stop
// leaves no file and the one that was there untouched). Empty when written
// or stopped, else the failure text ("无法写入文件 PATH：REASON。").
QString WritePdfFile(const QString& path, const PrintDocument& document, QPageLayout::Orientation orientation,
                     std::stop_token stop = {}, const PageProgress& progress = {});

}  // namespace stellix::ui
