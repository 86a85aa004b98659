#pragma once
// The page "走势图": the range box and the item combo over the trend grid of
// the newest N draws (oldest at the top, scrolled to the bottom when shown),
// a model/view grid with a painting delegate, so it scrolls smoothly over
// every draw of the history. 导出CSV writes the grid, 保存图片 a picture of
// all its rows.
//
// The grid is built on the page's worker road from a snapshot of the draw
// history; Refresh() after every load, correction and kind switch.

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

class TrendPage : public QWidget {
  Q_OBJECT
 public:
  // The most draw rows one saved picture holds; a longer range is saved as
  // NAME-1.png, NAME-2.png, ...
  static constexpr int kRowsPerPicture = 500;

  TrendPage(DrawHistory& history, QWidget* parent = nullptr);
  ~TrendPage() override;

  void Refresh();
  bool Busy() const { return road_.Busy(); }
  // The grid shown; null before the first refresh.
  const TrendGrid* Shown() const;
  TrendGridView& view() { return *view_; }

  void ExportCsv();
  void SaveGridImage();

 signals:
  void refreshed();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Show(std::shared_ptr<const TrendGrid> grid);

  DrawHistory& history_;
  std::unique_ptr<Ui::TrendPage> ui_;
  StatPageInputs* inputs_;
  TrendGridModel* model_;
  TrendGridView* view_;
  WorkerRoad road_{this};
};

}  // namespace stellix
