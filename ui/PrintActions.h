#pragma once
// What the pages' buttons "打印…" and "导出PDF…" do with a document:
// printing goes through Qt's print preview (A4; the dialog's own page setup
// chooses the orientation), a PDF file is asked for with the program's one
// file question and written in the orientation chosen beside the button
// (纵向 or 横向, one choice for every page, kept while the program runs).

#include <QPageLayout>
#include <QString>

#include <functional>

class QComboBox;
class QWidget;

namespace stellix::ui {

struct PrintDocument;

// The orientation chosen for PDF files.
QPageLayout::Orientation PdfOrientation();
// A combo 纵向/横向 showing that choice and changing it; every such combo
// follows a change made in another.
QComboBox* NewPdfOrientationBox(QWidget* parent, const QString& objectName);

// Shows the print preview of the document `make` builds (on the window
// thread; it is built again whenever the preview repaints).
void ShowPrintPreview(QWidget* parent, const std::function<PrintDocument()>& make);

// Asks for the PDF file to write (".pdf" added to a name typed without an
// extension); empty when the player cancelled.
QString AskPdfFile(QWidget* parent, const QString& suggestedName);

// Asks for a PDF file and writes the document to it in the chosen
// orientation, saying a failure in the "信息：" box.
void ExportPdfOrSay(QWidget* parent, const QString& suggestedName, const PrintDocument& document);

}  // namespace stellix::ui
