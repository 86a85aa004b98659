/*
 * Keeps one PDF page orientation for the whole program run and offers the print and PDF actions.
 * Each orientation combo made here is registered in a shared list. A change in any combo writes
 * the shared choice, then updates the other live combos with their signals blocked, so the update
 * does not bounce back. The print preview always starts on an A4 portrait printer and calls `make`
 * again for each repaint. A PDF export asks for a path, writes the file in the shared orientation
 * and shows any failure text.
 */
#include "ui/PrintActions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <vector>

#include "ui/FileQuestion.h"
#include "ui/InfoMessage.h"
#include "ui/PrintDocument.h"

namespace stellix::ui {
namespace {

// Window thread only, like every widget.
QPageLayout::Orientation& ChosenOrientation() {
  // Starts as portrait; every combo made later opens showing whatever was chosen last.
  static QPageLayout::Orientation orientation = QPageLayout::Portrait;
  return orientation;
}

std::vector<QPointer<QComboBox>>& OrientationBoxes() {
  // QPointer turns null when its combo is destroyed, so a closed page's box is skipped rather than
  // touched.
  static std::vector<QPointer<QComboBox>> boxes;
  return boxes;
}

void ShowOrientation(QComboBox& box) {
  // Blocking signals keeps setCurrentIndex from firing currentIndexChanged, which would rerun the
  // handler below and push the choice out again from this box.
  const QSignalBlocker quiet(&box);
  box.setCurrentIndex(box.findData(static_cast<int>(ChosenOrientation())));
}

}  // namespace

QPageLayout::Orientation PdfOrientation() { return ChosenOrientation(); }

QComboBox* NewPdfOrientationBox(QWidget* parent, const QString& objectName) {
  auto* box = new QComboBox(parent);
  box->setObjectName(objectName);
  box->addItem(QCoreApplication::translate("Printing", "纵向"), static_cast<int>(QPageLayout::Portrait));
  box->addItem(QCoreApplication::translate("Printing", "横向"), static_cast<int>(QPageLayout::Landscape));
  box->setToolTip(QCoreApplication::translate("Printing", "导出PDF的页面方向"));
  ShowOrientation(*box);
  auto& boxes = OrientationBoxes();
  // Null entries are pruned whenever a box is added, so the list does not grow with each destroyed
  // page.
  std::erase_if(boxes, [](const QPointer<QComboBox>& kept) { return kept.isNull(); });
  boxes.emplace_back(box);
  // Using `box` as the context ends the connection when that box is destroyed.
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [box] {
    ChosenOrientation() = static_cast<QPageLayout::Orientation>(box->currentData().toInt());
    for (const QPointer<QComboBox>& other : OrientationBoxes()) {
      if (other && other != box) ShowOrientation(*other);
    }
  });
  return box;
}

void ShowPrintPreview(QWidget* parent, const std::function<PrintDocument()>& make) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(A4Layout(QPageLayout::Portrait));
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(QCoreApplication::translate("Printing", "打印预览"));
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&make](QPrinter* shown) { PaintDocument(*shown, make()); });
  dialog.exec();
}

QString AskPdfFile(QWidget* parent, const QString& suggestedName) {
  return AskFileToSave(parent, QCoreApplication::translate("Printing", "导出PDF"), suggestedName,
                       QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
}

void ExportPdfOrSay(QWidget* parent, const QString& suggestedName, const PrintDocument& document) {
  const QString path = AskPdfFile(parent, suggestedName);
  // An empty path means the question was cancelled; nothing is written and nothing is shown.
  if (path.isEmpty()) return;
  const QString failure = WritePdfFile(path, document, PdfOrientation());
  if (!failure.isEmpty()) ShowInfoMessage(parent, failure);
}

}  // namespace stellix::ui
