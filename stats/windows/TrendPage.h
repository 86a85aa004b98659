#pragma once
// The page "走势图": the range box and the item combo over the trend grid of
// the newest N draws (oldest at the top, scrolled to the bottom when shown),
// a model/view grid with a painting delegate, so it scrolls smoothly over
// every draw of the history. 导出CSV writes the grid, 保存图片 a picture of
// all its rows: a few rows at a time between the window's other events, one
// part in memory at a time, with its progress said (statusChanged) and the
// button, then "停止保存", stopping it. 打印… shows the grid's print
// preview; 导出PDF… writes the whole grid as a PDF file on a worker of its
// own, page after page with its progress said, the button, then "停止导出",
// stopping it (no file is left then).
//
// The grid is built on the page's worker road from a snapshot of the draw
// history; Refresh() after every load, correction and kind switch.

#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "stats/TrendGrid.h"
#include "ui/WorkerRoad.h"

namespace Ui {
class TrendPage;
}

namespace stellix {

class DrawHistory;
class StatPageInputs;
class TrendGridModel;
class TrendGridView;
class TrendPictureParts;

class TrendPage : public QWidget {
  Q_OBJECT
 public:
  // The most draw rows one saved picture holds; a longer range is saved as
  // NAME-1.png, NAME-2.png, ...
  static constexpr int kRowsPerPicture = 500;
  // Rows painted in one step of the saving (a few tens of milliseconds).
  static constexpr int kRowsPerStep = 20;

  TrendPage(DrawHistory& history, QWidget* parent = nullptr);
  ~TrendPage() override;

  void Refresh();
  bool Busy() const { return road_.Busy(); }
  // The grid shown; null before the first refresh.
  const TrendGrid* Shown() const;
  TrendGridView& view() { return *view_; }

  void ExportCsv();
  // Asks for the file and starts saving; while saving, stops it.
  void SaveGridImage();
  bool Saving() const { return saving_ != nullptr; }
  // Shows the grid's print preview.
  void Print();
  // Asks for the file and starts writing the grid's PDF; while writing, stops it.
  void ExportPdf();
  bool ExportingPdf() const { return pdf_.Busy(); }

 signals:
  void refreshed();
  void statusChanged(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Show(std::shared_ptr<const TrendGrid> grid);
  void SaveNextRows();
  void StopSaving(const QString& said);
  void EndPdfExport(const QString& said);

  DrawHistory& history_;
  std::unique_ptr<Ui::TrendPage> ui_;
  StatPageInputs* inputs_;
  TrendGridModel* model_;
  TrendGridView* view_;
  WorkerRoad road_{this};
  std::unique_ptr<TrendPictureParts> saving_;
  QString savePath_;
  QTimer saveStep_;
  // The PDF is written from a copy of the grid's texts and colours, so a
  // new grid shown meanwhile does not stop it.
  WorkerRoad pdf_{this};
};

}  // namespace stellix
