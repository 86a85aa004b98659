#include "stats/windows/TrendPage.h"

#include <QFileInfo>
#include <QImage>
#include <QScrollBar>

#include "draws/DrawHistory.h"
#include "stats/StatCsv.h"
#include "stats/windows/StatPageInputs.h"
#include "stats/windows/TrendGridModel.h"
#include "stats/windows/TrendGridView.h"
#include "ui/InfoMessage.h"
#include "ui/FileQuestion.h"
#include "ui/FileWrite.h"
#include "ui_TrendPage.h"

namespace stellix {

TrendPage::TrendPage(DrawHistory& history, QWidget* parent)
    : QWidget(parent), history_(history), ui_(std::make_unique<Ui::TrendPage>()) {
  ui_->setupUi(this);
  inputs_ = new StatPageInputs(*ui_->走势期数编辑框, *ui_->走势项目组合框, *this);
  connect(inputs_, &StatPageInputs::changed, this, &TrendPage::Refresh);

  model_ = new TrendGridModel(this);
  view_ = new TrendGridView(ui_->走势图区);
  view_->setObjectName(QStringLiteral("走势图表格"));
  view_->setModel(model_);
  FillArea(*ui_->走势图区, *view_);

  connect(ui_->走势导出CSV按钮, &QPushButton::clicked, this, &TrendPage::ExportCsv);
  connect(ui_->走势保存图片按钮, &QPushButton::clicked, this, &TrendPage::SaveGridImage);
}

TrendPage::~TrendPage() = default;

const TrendGrid* TrendPage::Shown() const { return model_->grid(); }

void TrendPage::Refresh() {
  const DrawSnapshot draws = history_.Snapshot();
  const StatItemKind kind = inputs_->Kind();
  const std::string rangeText = inputs_->RangeText();
  road_.Run<std::shared_ptr<const TrendGrid>>(
      [draws, kind, rangeText](std::stop_token) {
        const std::size_t range = StatPageInputs::RangeOf(rangeText, draws->size());
        return std::make_shared<const TrendGrid>(BuildTrendGrid(*draws, kind, range));
      },
      [this](std::shared_ptr<const TrendGrid> grid) { Show(std::move(grid)); });
}

void TrendPage::Show(std::shared_ptr<const TrendGrid> grid) {
  model_->SetGrid(std::move(grid));
  view_->LayOut();
  view_->scrollToBottom();
  emit refreshed();
}

void TrendPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  view_->scrollToBottom();
}

void TrendPage::ExportCsv() {
  if (Shown() == nullptr) return;
  ui::ExportCsvFile(this, QStringLiteral("导出CSV"), QStringLiteral("走势图.csv"), TrendCsv(*Shown()));
}

void TrendPage::SaveGridImage() {
  if (Shown() == nullptr) return;
  const QString path =
      ui::AskFileToSave(this, QStringLiteral("保存图片"), QStringLiteral("走势图.png"), QStringLiteral("PNG (*.png)"),
                      QStringLiteral("png"));
  if (path.isEmpty()) return;
  const std::vector<QImage> pictures = RenderTrendGrid(*model_, *view_->itemDelegate(), kRowsPerPicture);
  if (pictures.empty()) {
    // The grid was being computed afresh while the file was chosen.
    ui::ShowInfoMessage(this, QStringLiteral("走势图正在更新，请稍后再保存图片"));
    return;
  }
  if (pictures.size() == 1) {
    ui::SavePngOrSay(this, path, pictures.front());
    return;
  }
  const QFileInfo file(path);
  const QString stem = file.path() + QLatin1Char('/') + file.completeBaseName();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (!ui::SavePngOrSay(this, QStringLiteral("%1-%2.png").arg(stem).arg(i + 1), pictures[i])) return;
  }
}

}  // namespace stellix
