#pragma once
// The page "开奖记录": the draw grid 开奖高级表格 over the core's draw
// history, the loading label shown while a load runs, and the three kind
// radio buttons. A click on a kind asks the main window to switch (the
// load sequence belongs to the whole program); a double click on a draw
// opens the correction window; a right-button release drops the current
// row from the display.

#include <QWidget>

#include <memory>

namespace Ui {
class DrawPage;
}

namespace stellix {

class CurrentKind;
class Database;
class DrawHistory;
class DrawTableModel;

class DrawPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 24;

  // `database` may be null: corrections then cannot be stored.
  DrawPage(DrawHistory& history, Database* database, const CurrentKind& kind, QWidget* parent);
  ~DrawPage() override;

  // A load began: the grid is emptied and hidden, the loading label shown,
  // and the radio button of the kind being loaded ticked.
  void ShowLoading();
  // The window grew `extra` pixels beyond its default height: the grid
  // takes them, the kind buttons stay below it.
  void GrowBy(int extra);
  // The draws are in: the grid shows the history's rows again.
  void ShowDraws();
  // The rows the grid shows (the header row not counted).
  int RowCount() const;

 signals:
  // The user clicked the radio button of a kind (also the one shown).
  void kindChosen(const QString& kindText);
  // Corrections were laid over the rows; the attribute table may have moved
  // to another year.
  void correctionsApplied();
  // The stored corrections could not be read after the correction window
  // closed: the cause, for the status bar (the rows keep what they show).
  void correctionsFailed(const QString& failure);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenCorrectionWindow(int row);
  void RemoveCurrentRow();

  DrawHistory& history_;
  Database* database_;
  const CurrentKind& kind_;
  std::unique_ptr<Ui::DrawPage> ui_;
  DrawTableModel* model_;
};

}  // namespace stellix
