/*
 * Runs the 号码统计 page. A change from StatPageInputs triggers Refresh, which takes a snapshot of the
 * history and computes ItemStatistics on the worker road. Show then rebuilds the chart and resets
 * the table model to the new figures. The table sits behind a sort proxy, so view rows differ from
 * model rows. SelectBarOfRow and SelectRowOfBar map through the proxy to keep the selected bar and
 * row in step. Export, image, print and PDF all use the figures the model holds, which stay null
 * until the first refresh finishes.
 */
#include "stats/windows/StatisticsPage.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QSortFilterProxyModel>
#include <QValueAxis>

#include <algorithm>

#include "draws/DrawHistory.h"
#include "stats/StatCsv.h"
#include "stats/windows/StatPageInputs.h"
#include "stats/windows/StatisticsPrint.h"
#include "stats/windows/StatisticsTableModel.h"
#include "ui/ChartAxes.h"
#include "ui/FileQuestion.h"
#include "ui/FileWrite.h"
#include "ui/PrintActions.h"
#include "ui/PrintDocument.h"
#include "ui_StatisticsPage.h"
#include "ui/ProgramLanguage.h"

namespace stellix {

StatisticsPage::StatisticsPage(DrawHistory& history, QWidget* parent)
    : QWidget(parent), history_(history), ui_(std::make_unique<Ui::StatisticsPage>()) {
  ui_->setupUi(this);
  // The constructor computes nothing itself. The first figures come from a Refresh call or from an
  // input change.
  inputs_ = new StatPageInputs(*ui_->统计期数编辑框, *ui_->统计项目组合框, *this);
  connect(inputs_, &StatPageInputs::changed, this, &StatisticsPage::Refresh);

  model_ = new StatisticsTableModel(this);
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  // The proxy sorts by SortRole numbers rather than display text, so 10 sorts after 9.
  sorted_->setSortRole(StatisticsTableModel::SortRole);
  QTableView* table = ui_->号码统计表格;
  table->setModel(sorted_);
  // Column 0 ascending gives item order, because that column's sort value is the model row.
  table->sortByColumn(0, Qt::AscendingOrder);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(22);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // currentRowChanged delivers proxy indices, and SelectBarOfRow maps them back to model rows.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { SelectBarOfRow(current); });

  chart_ = new QChart;
  chart_->legend()->setAlignment(Qt::AlignBottom);
  // The chart is created without a parent; the QChartView takes ownership of it.
  chartView_ = new QChartView(chart_, ui_->柱状图区);
  chartView_->setObjectName(QStringLiteral("号码统计柱状图"));
  chartView_->setRenderHint(QPainter::Antialiasing);
  // FillArea gives the placeholder a margin-free layout that holds the view.
  FillArea(*ui_->柱状图区, *chartView_);

  // What 热 and 冷 mean, under the table.
  auto* legend = new QLabel(ui::Tr("<span style='color:red'>热</span>：出现次数最多的5项　"
                                   "<span style='color:blue'>冷</span>：最少的5项（项目少于10个时各取一半；"
                                   "次数相同的标记相同）"),
                            this);
  legend->setObjectName(QStringLiteral("冷热图例"));
  legend->setWordWrap(true);
  ui_->pageLayout->addWidget(legend);

  connect(ui_->统计导出CSV按钮, &QPushButton::clicked, this, &StatisticsPage::ExportCsv);
  connect(ui_->统计保存图片按钮, &QPushButton::clicked, this, &StatisticsPage::SaveChartImage);
  connect(ui_->统计打印按钮, &QPushButton::clicked, this, &StatisticsPage::Print);
  connect(ui_->统计导出PDF按钮, &QPushButton::clicked, this, &StatisticsPage::ExportPdf);
  ui_->inputsLayout->addWidget(ui::NewPdfOrientationBox(this, QStringLiteral("统计PDF方向组合框")));
}

StatisticsPage::~StatisticsPage() = default;

const ItemStatistics* StatisticsPage::Shown() const { return model_->statistics(); }

void StatisticsPage::Refresh() {
  // The kind and range text are copied here, on the window thread, and the job captures them by
  // value.
  const DrawSnapshot draws = history_.Snapshot();
  const StatItemKind kind = inputs_->Kind();
  const std::string rangeText = inputs_->RangeText();
  road_.Run<std::shared_ptr<const ItemStatistics>>(
      [draws, kind, rangeText](std::stop_token) {
        // The range is resolved on the worker against the snapshot's size. An unreadable range
        // means all draws.
        const std::size_t range = StatPageInputs::RangeOf(rangeText, draws->size());
        return std::make_shared<const ItemStatistics>(ComputeItemStatistics(*draws, kind, range,
                                                                            *TableOfNewestDraw(*draws)));
      },
      [this](std::shared_ptr<const ItemStatistics> statistics) { Show(std::move(statistics)); });
}

void StatisticsPage::Show(std::shared_ptr<const ItemStatistics> statistics) {
  // The chart is built before the model reset, because SetStatistics takes the pointer by move and
  // statistics must not be used after that call.
  ShowChart(*statistics);
  model_->SetStatistics(std::move(statistics));
  emit refreshed();
}

namespace {

// Up to this many items each bar is named below it.
constexpr int kNamedBars = 12;

// The axis below the bars. A few items are each named under their bar; of
// many (the 49 numbers) every fifth is named, upright and readable, where
// 49 turned names would run into one smear.
QAbstractAxis* ItemAxis(const QStringList& labels) {
  QFont small;
  small.setPointSize(8);
  // With 12 labels or fewer, each bar gets its own category label.
  if (labels.size() <= kNamedBars) {
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    // The axis cuts labels it thinks too wide to "..." even where one
    // character fits.
    categories->setTruncateLabels(false);
    categories->setLabelsFont(small);
    return categories;
  }
  auto* named = new QCategoryAxis;
  named->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // With the range and start at -0.5, category i spans i-0.5 to i+0.5, so a label placed at value
  // i sits under bar i.
  named->setRange(-0.5, labels.size() - 0.5);
  named->setStartValue(-0.5);
  named->setLabelsFont(small);
  named->setTruncateLabels(false);
  for (int i = 0; i < labels.size(); ++i) {
    // Labels the first item, then every fifth. With 49 items, indices 0, 4, 9, … 44 are named: the
    // 1st, 5th, 10th, … 45th items.
    if (i == 0 || (i + 1) % 5 == 0) named->append(labels[i], i);
  }
  return named;
}

}  // namespace

void StatisticsPage::ShowChart(const ItemStatistics& statistics) {
  // removeAllSeries deletes the old series, and with them the old bar set. Axes have to be removed
  // and deleted by hand.
  chart_->removeAllSeries();
  for (QAbstractAxis* axis : chart_->axes()) {
    chart_->removeAxis(axis);
    delete axis;
  }
  // bars_ is replaced straight away, so it points at the live set again before this method
  // returns.
  bars_ = new QBarSet(ui::Tr("出现次数"));
  bars_->setSelectedColor(QColor(255, 160, 0));
  auto* expected = new QLineSeries;
  expected->setName(ui::Tr("理论次数"));
  expected->setPen(QPen(Qt::darkRed, 2));
  QStringList labels;
  // top starts at 1, so an empty or all-zero statistic still gets a positive axis height.
  double top = 1;
  for (std::size_t i = 0; i < statistics.items.size(); ++i) {
    const ItemFigures& figures = statistics.items[i];
    labels << QString::fromStdString(figures.item);
    *bars_ << figures.count;
    // The expected line has one point per bar, at x equal to the bar index, which is the category
    // centre.
    expected->append(static_cast<double>(i), statistics.ExpectedCount(figures));
    top = std::max({top, static_cast<double>(figures.count), statistics.ExpectedCount(figures)});
  }
  auto* series = new QBarSeries;
  series->append(bars_);
  series->setBarWidth(0.7);
  chart_->addSeries(series);
  chart_->addSeries(expected);

  QAbstractAxis* items = ItemAxis(labels);
  auto* counts = new QValueAxis;
  // Counts are whole: whole ticks, labels on the gridlines, a whole top.
  ui::ShowWholeNumbers(*counts, top);
  if (statistics.range == 0) ui::HideNumbers(*counts);  // no draws: no numbers
  chart_->addAxis(items, Qt::AlignBottom);
  chart_->addAxis(counts, Qt::AlignLeft);
  // Both series attach to both axes, so the expected line shares the bars' scale.
  for (QAbstractSeries* shown : {static_cast<QAbstractSeries*>(series), static_cast<QAbstractSeries*>(expected)}) {
    shown->attachAxis(items);
    shown->attachAxis(counts);
  }
  chart_->setTitle(ui::Tr("%1 近%2期出现次数")
                       .arg(QString::fromUtf8(StatItemCaption(statistics.kind).data()))
                       .arg(statistics.range));
  // Each rebuild creates a new set, so the click is connected once for each set.
  connect(bars_, &QBarSet::clicked, this, &StatisticsPage::SelectRowOfBar);
}

void StatisticsPage::SelectBarOfRow(const QModelIndex& proxyIndex) {
  // Null before the first chart is built.
  if (bars_ == nullptr) return;
  bars_->deselectAllBars();
  // The model row is the bar index, because bars are appended in model order.
  if (proxyIndex.isValid()) bars_->selectBar(sorted_->mapToSource(proxyIndex).row());
}

void StatisticsPage::SelectRowOfBar(int item) {
  // A bar index is a model row, and mapping it forward gives the row in the sorted view.
  const QModelIndex proxyIndex = sorted_->mapFromSource(model_->index(item, 0));
  if (!proxyIndex.isValid()) return;
  ui_->号码统计表格->selectRow(proxyIndex.row());
  ui_->号码统计表格->scrollTo(proxyIndex);
}

void StatisticsPage::ExportCsv() {
  // Nothing is exported before the first refresh has shown figures.
  if (Shown() == nullptr) return;
  ui::ExportCsvFile(this, ui::Tr("导出CSV"), ui::Tr("号码统计.csv"), StatisticsCsv(*Shown()));
}

void StatisticsPage::SaveChartImage() {
  const QString path = ui::AskFileToSave(this, ui::Tr("保存图片"), ui::Tr("号码统计.png"),
                                         QStringLiteral("PNG (*.png)"), QStringLiteral("png"));
  // An empty path means no file was chosen, so nothing is saved.
  if (path.isEmpty()) return;
  // grab renders the view as it appears on screen, at its current size.
  ui::SavePngOrSay(this, path, chartView_->grab().toImage());
}

void StatisticsPage::Print() {
  if (Shown() == nullptr) return;
  // The document is built inside a callback, so the figures, history and table are read when the
  // preview asks for it.
  ui::ShowPrintPreview(this, [this] {
    return StatisticsDocument(*Shown(), *history_.Snapshot(), *ui_->号码统计表格, *chartView_);
  });
}

void StatisticsPage::ExportPdf() {
  if (Shown() == nullptr) return;
  // Builds the document at once, with a fresh history snapshot used for the title's periods.
  ui::ExportPdfOrSay(this, tr("号码统计.pdf"),
                     StatisticsDocument(*Shown(), *history_.Snapshot(), *ui_->号码统计表格, *chartView_));
}

}  // namespace stellix
