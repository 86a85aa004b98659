#pragma once
// The page "生肖波色表": the zodiac, element and wave labels of the current
// attribute table, the year box that rebuilds it, the lunar date box and
// the year grid 高级表格1. The table itself lives in the core's draw history
// (the loader switches it too); the page shows the history's current table
// and turns the user's changes into calls on the history.

#include <QWidget>

#include <memory>

namespace Ui {
class AttributePage;
}

namespace stellix {

class DrawHistory;
class YearGridModel;

class AttributePage : public QWidget {
  Q_OBJECT
 public:
  AttributePage(DrawHistory& history, QWidget* parent);
  ~AttributePage() override;

  // Start-up and every visit of the page: the lunar date box to now,
  // 农历标签 from it, and the table of the current year.
  void ResetToCurrentYear();
  // Shows the history's current table and year box (after a load or a
  // correction moved it to another year).
  void ShowCurrentTable();

  // 按农历选择波色图 shows the core's setting (which its clicks change).
  void ShowLunarChecked();

 private:
  void OnYearTextChanged(const QString& text);
  void OnShowLunarDate();
  void ShowLabels();

  DrawHistory& history_;
  std::unique_ptr<Ui::AttributePage> ui_;
  YearGridModel* gridModel_;
};

}  // namespace stellix
