#include "ui/PrintDocument.h"

#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

#include "ui/FileWrite.h"

namespace stellix::ui {
namespace {

constexpr double kMarginMm = 12;
// Points above the content for the title line and below it for the page
// number; the gap between the figure and the table.
constexpr double kTitleBand = 22;
constexpr double kFooterBand = 18;
constexpr double kFigureGap = 10;
// The figure takes at most this share of the first page's height.
constexpr double kFigureShare = 0.62;

// Where the parts of a page lie, in points from the paint rectangle's
// top left corner.
struct PageFrame {
  QRectF content;  // below the title, above the page number
  QRectF figure;   // the first page's figure (empty: none)
  double scale;    // the table's points per unit
  double rowHeight;
};

PageFrame FrameOf(const PrintDocument& document, const QPageLayout& layout) {
  const QSizeF paper = layout.paintRect(QPageLayout::Point).size();
  PageFrame frame;
  frame.content = QRectF(0, kTitleBand, paper.width(), paper.height() - kTitleBand - kFooterBand);
  frame.scale = TableScale(document.table, frame.content.width());
  frame.rowHeight = document.table.rowHeight * frame.scale;
  if (!document.figureSize.isEmpty()) {
    const double fit = std::min(frame.content.width() / document.figureSize.width(),
                                frame.content.height() * kFigureShare / document.figureSize.height());
    const QSizeF size = document.figureSize * fit;
    frame.figure = QRectF(frame.content.left() + (frame.content.width() - size.width()) / 2, frame.content.top(),
                          size.width(), size.height());
  }
  return frame;
}

// Rows that fit under the header in `height` points (at least one).
int RowsIn(double height, double rowHeight) {
  return std::max(1, static_cast<int>(std::floor(height / rowHeight)) - 1);
}

}  // namespace

QString PrintTitle(const QString& document, const QString& kind, const QString& firstPeriod, const QString& lastPeriod,
                   int periods) {
  QStringList parts{document};
  if (!kind.isEmpty()) parts << kind;
  if (!firstPeriod.isEmpty()) {
    parts << QCoreApplication::translate("Printing", "%1 – %2（%3 期）").arg(firstPeriod, lastPeriod).arg(periods);
  }
  parts << QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  return parts.join(QStringLiteral("　"));
}

QString PageNumberText(int page, int pages) {
  return QCoreApplication::translate("Printing", "第 %1 / %2 页").arg(page).arg(pages);
}

QPageLayout A4Layout(QPageLayout::Orientation orientation) {
  return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                     QPageLayout::Millimeter);
}

std::vector<std::pair<int, int>> PageRows(const PrintDocument& document, const QPageLayout& layout) {
  const PageFrame frame = FrameOf(document, layout);
  const int rows = static_cast<int>(document.table.rows.size());
  std::vector<std::pair<int, int>> pages;
  double firstHeight = frame.content.height();
  if (!frame.figure.isEmpty()) {
    firstHeight -= frame.figure.height() + kFigureGap;
    // Not even the header and one row fit under the figure: the table starts on page 2.
    if (firstHeight < 2 * frame.rowHeight) {
      pages.emplace_back(0, 0);
      firstHeight = frame.content.height();
    }
  }
  int first = 0;
  double height = firstHeight;
  do {
    const int last = std::min(rows, first + RowsIn(height, frame.rowHeight));
    pages.emplace_back(first, last);
    first = last;
    height = frame.content.height();
  } while (first < rows);
  return pages;
}

bool PaintDocument(QPagedPaintDevice& device, const PrintDocument& document, std::stop_token stop,
                   const PageProgress& progress) {
  const QPageLayout layout = device.pageLayout();
  const PageFrame frame = FrameOf(document, layout);
  const std::vector<std::pair<int, int>> pages = PageRows(document, layout);
  const int count = static_cast<int>(pages.size());
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // Everything is laid out in points.
  const double pointScale = device.logicalDpiX() / 72.0;
  for (int page = 0; page < count; ++page) {
    if (stop.stop_requested()) return false;
    if (page > 0) device.newPage();
    painter.resetTransform();
    painter.scale(pointScale, pointScale);

    QFont titleFont = painter.font();
    titleFont.setPixelSize(10);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, frame.content.width(), kTitleBand - 6), Qt::AlignLeft | Qt::AlignVCenter,
                     document.title);
    const double bottom = frame.content.bottom();
    titleFont.setPixelSize(8);
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, bottom + 4, frame.content.width(), kFooterBand - 4), Qt::AlignCenter,
                     PageNumberText(page + 1, count));

    QRectF table = frame.content;
    if (page == 0 && !frame.figure.isEmpty()) {
      painter.save();
      painter.translate(frame.figure.topLeft());
      painter.scale(frame.figure.width() / document.figureSize.width(),
                    frame.figure.height() / document.figureSize.height());
      // A picture plays back at the device's resolution over its own: undone,
      // so its units stay the widget's pixels.
      const double playback = static_cast<double>(device.logicalDpiX()) / document.figure.logicalDpiX();
      painter.scale(1 / playback, 1 / playback);
      painter.drawPicture(0, 0, document.figure);
      painter.restore();
      table.setTop(frame.figure.bottom() + kFigureGap);
    }
    const auto [first, last] = pages[static_cast<std::size_t>(page)];
    if (last > first || (page == count - 1 && document.table.rows.empty())) {
      PaintTableRows(painter, document.table, table, frame.scale, first, last);
    }
    if (progress) progress(page + 1, count);
  }
  return painter.end();
}

QString WritePdfFile(const QString& path, const PrintDocument& document, QPageLayout::Orientation orientation,
                     std::stop_token stop, const PageProgress& progress) {
  bool painted = true;
  const QString failure = WriteWholeFileBy(path, [&](QIODevice& file) {
    QPdfWriter writer(&file);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Stellix"));
    writer.setTitle(document.title);
    writer.setPageLayout(A4Layout(orientation));
    painted = PaintDocument(writer, document, stop, progress);
    return painted;
  });
  if (!failure.isEmpty()) return failure;
  if (!painted && !stop.stop_requested())
    return WriteFailureText(path, QCoreApplication::translate("Printing", "无法生成PDF"));
  return {};
}

}  // namespace stellix::ui
