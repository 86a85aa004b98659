/*
 * Shows the trend grid of the chosen range and kind, and saves, prints or exports it. Refresh
 * copies the draw history snapshot and the inputs and builds the grid on road_; Show then installs
 * the grid in the model, lays out the view, scrolls to the newest draw and emits refreshed. Saving
 * pictures is driven by saveStep_, a zero-interval timer: each SaveNextRows call paints
 * kRowsPerStep rows of the current TrendPictureParts part and writes a file once the part is
 * whole, and StopSaving ends every save. PDF export builds a PrintDocument on the window thread,
 * writes it on the pdf_ worker with progress posted back, and EndPdfExport resets the button.
 */
#include "stats/windows/TrendPage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>

#include "draws/DrawHistory.h"
#include "stats/StatCsv.h"
#include "stats/windows/StatPageInputs.h"
#include "stats/windows/TrendGridModel.h"
#include "stats/windows/TrendGridView.h"
#include "stats/windows/TrendPrint.h"
#include "ui/FileQuestion.h"
#include "ui/FileWrite.h"
#include "ui/InfoMessage.h"
#include "ui/PrintActions.h"
#include "ui_TrendPage.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

TrendPage::TrendPage(DrawHistory& history, QWidget* parent)
    : QWidget(parent), history_(history), ui_(std::make_unique<Ui::TrendPage>()) {
  ui_->setupUi(this);
  inputs_ = new StatPageInputs(*ui_->走势期数编辑框, *ui_->走势项目组合框, *this);
  // Any change to the range or the item kind rebuilds the grid.
  connect(inputs_, &StatPageInputs::changed, this, &TrendPage::Refresh);

  model_ = new TrendGridModel(this);
  view_ = new TrendGridView(ui_->走势图区);
  view_->setObjectName(QStringLiteral("走势图表格"));
  view_->setModel(model_);
  FillArea(*ui_->走势图区, *view_);

  connect(ui_->走势导出CSV按钮, &QPushButton::clicked, this, &TrendPage::ExportCsv);
  connect(ui_->走势保存图片按钮, &QPushButton::clicked, this, &TrendPage::SaveGridImage);
  connect(&saveStep_, &QTimer::timeout, this, &TrendPage::SaveNextRows);
  connect(ui_->走势打印按钮, &QPushButton::clicked, this, &TrendPage::Print);
  connect(ui_->走势导出PDF按钮, &QPushButton::clicked, this, &TrendPage::ExportPdf);
  ui_->inputsLayout->addWidget(ui::NewPdfOrientationBox(this, QStringLiteral("走势PDF方向组合框")));
}

TrendPage::~TrendPage() = default;

const TrendGrid* TrendPage::Shown() const { return model_->grid(); }

void TrendPage::Refresh() {
  // The snapshot and the inputs are read here and captured by value, so the worker's lambda uses
  // neither the page nor the history.
  const DrawSnapshot draws = history_.Snapshot();
  const StatItemKind kind = inputs_->Kind();
  const std::string rangeText = inputs_->RangeText();
  road_.Run<std::shared_ptr<const TrendGrid>>(
      [draws, kind, rangeText](std::stop_token) {
        // The range text is turned into a row count on the worker, against the size of the
        // snapshot.
        const std::size_t range = StatPageInputs::RangeOf(rangeText, draws->size());
        return std::make_shared<const TrendGrid>(BuildTrendGrid(*draws, kind, range));
      },
      [this](std::shared_ptr<const TrendGrid> grid) { Show(std::move(grid)); });
}

void TrendPage::Show(std::shared_ptr<const TrendGrid> grid) {
  // The parts being saved read the grid shown: a new one ends the saving.
  if (saving_) StopSaving(ui::Tr("走势图已更新，图片的保存已停止（已保存 %1 张）").arg(saving_->Done()));
  // LayOut has to follow the reset because the number of columns to hide in the frozen column
  // depends on the new grid; the newest draw is at the bottom, so the view then scrolls there.
  model_->SetGrid(std::move(grid));
  view_->LayOut();
  view_->scrollToBottom();
  emit refreshed();
}

void TrendPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The newest draw is the bottom row, so showing the page scrolls there as well.
  view_->scrollToBottom();
}

void TrendPage::ExportCsv() {
  if (Shown() == nullptr) return;
  ui::ExportCsvFile(this, ui::Tr("导出CSV"), ui::Tr("走势图.csv"), TrendCsv(*Shown()));
}

void TrendPage::SaveGridImage() {
  if (saving_) {
    StopSaving(ui::Tr("走势图的图片已停止保存（已保存 %1 张）").arg(saving_->Done()));
    return;
  }
  if (Shown() == nullptr) return;
  const QString path = ui::AskFileToSave(this, ui::Tr("保存图片"), ui::Tr("走势图.png"), QStringLiteral("PNG (*.png)"),
                                         QStringLiteral("png"));
  if (path.isEmpty()) return;
  // A grid is shown (a new one replaces it, never clears it), so there is
  // at least one part.
  saving_ = std::make_unique<TrendPictureParts>(*model_, *view_->itemDelegate(), kRowsPerPicture);
  savePath_ = path;
  ui_->走势保存图片按钮->setText(ui::Tr("停止保存"));
  emit statusChanged(ui::Tr("正在保存走势图的图片 0/%1").arg(saving_->Count()));
  // With an interval of 0 the timer fires whenever the event loop is idle, and each firing paints
  // one step.
  saveStep_.start(0);
}

void TrendPage::SaveNextRows() {
  // While the part is not yet whole this returns, and the next timer firing continues it.
  if (!saving_ || !saving_->Paint(kRowsPerStep)) return;
  const int count = saving_->Count();
  const QImage picture = saving_->Take();
  const int done = saving_->Done();
  QString path = savePath_;
  if (count > 1) {
    const QFileInfo file(savePath_);
    // Done counts from 1 after Take: if "/d/grid.png" is chosen and there are 3 parts, the second
    // part is saved as "/d/grid-2.png".
    path = QStringLiteral("%1/%2-%3.png").arg(file.path(), file.completeBaseName()).arg(done);
  }
  if (!ui::SavePngOrSay(this, path, picture)) {
    // Take has already counted the part that failed to save, so one fewer picture was actually
    // saved.
    StopSaving(ui::Tr("走势图的图片没有保存完（已保存 %1 张）").arg(done - 1));
    return;
  }
  if (done == count) {
    StopSaving(count == 1 ? ui::Tr("走势图已保存为图片：%1").arg(path) : ui::Tr("走势图已保存为 %1 张图片").arg(count));
    return;
  }
  emit statusChanged(ui::Tr("正在保存走势图的图片 %1/%2").arg(done).arg(count));
}

void TrendPage::StopSaving(const QString& said) {
  saveStep_.stop();
  // The timer is stopped before the parts are dropped, so SaveNextRows sees no saving_ afterwards.
  // Show calls this before it resets the model, because the parts refer to the model.
  saving_.reset();
  ui_->走势保存图片按钮->setText(ui::Tr("保存图片"));
  emit statusChanged(said);
}

void TrendPage::Print() {
  if (Shown() == nullptr) return;
  // The preview calls this lambda to build the document from the model as it is then.
  ui::ShowPrintPreview(this, [this] { return TrendDocument(*model_); });
}

void TrendPage::ExportPdf() {
  if (pdf_.Busy()) {
    pdf_.Cancel();  // the worker drops the unfinished file
    EndPdfExport(tr("走势图的PDF已停止导出"));
    return;
  }
  if (Shown() == nullptr) return;
  const QString path = ui::AskPdfFile(this, tr("走势图.pdf"));
  if (path.isEmpty()) return;
  // The document is built here on the window thread and shared with the worker, so the worker
  // never reads the model.
  auto document = std::make_shared<const ui::PrintDocument>(TrendDocument(*model_));
  const QPageLayout::Orientation orientation = ui::PdfOrientation();
  ui_->走势导出PDF按钮->setText(tr("停止导出"));
  emit statusChanged(tr("正在导出PDF"));
  pdf_.Start(
      [this, path, document, orientation](std::stop_token stop, RoadTicket ticket) {
        const QString failure =
            ui::WritePdfFile(path, *document, orientation, stop, [this, ticket](int done, int pages) {
              pdf_.Post(ticket,
                        [this, done, pages] { emit statusChanged(tr("正在导出PDF %1/%2 页").arg(done).arg(pages)); });
            });
        pdf_.Finish(ticket, [this, failure, path] {
          // An empty failure text means the file was written.
          if (!failure.isEmpty()) {
            EndPdfExport(tr("走势图的PDF没有导出"));
            ui::ShowInfoMessage(this, failure);
          } else {
            EndPdfExport(tr("走势图已导出为PDF：%1").arg(QDir::toNativeSeparators(path)));
          }
        });
      },
      [this, path](const std::string& what) {
        // This callback receives the road's error text; the export ends the same way and the text
        // is shown together with the path.
        EndPdfExport(tr("走势图的PDF没有导出"));
        ui::ShowInfoMessage(this, ui::WriteFailureText(path, QString::fromStdString(what)));
      });
}

void TrendPage::EndPdfExport(const QString& said) {
  ui_->走势导出PDF按钮->setText(tr("导出PDF…"));
  emit statusChanged(said);
}

}  // namespace stellix
