#pragma once
// PlanManagerWindow "Stellix方案管理": adds a plan typed formula by formula,
// changes the plan selected in 方案列表 or deletes it. Every change is made
// to core.plans and stored in the kind's plan list row at once; the page
// hears of it by a signal and shows (and verifies) the plan.
//
// A formula holding "|" or "#" is refused: those characters separate the
// formulas of a plan and the plans of the stored row, so such a formula
// would split into other plans when the row is read back.

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

#include "plans/PlanList.h"
#include "plans/PlanText.h"

namespace Ui {
class PlanManagerWindow;
}

namespace stellix {

class Database;
class PlanList;

class PlanManagerWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Stellix方案管理";
  static constexpr const char* kIncompleteMessage = "请将所有公式输入完毕！";
  static constexpr const char* kStoreFailedMessage =
      "方案未能保存：数据库文件无法写入。方案列表保持原样，请检查数据库文件后再试！";
  static constexpr const char* kSeparatorMessage =
      "公式中不能含有“|”或“#”：它们是方案的分隔符，保存后方案会被拆错。请修改公式后再保存！";

  // `selected`: the index in core.plans of the plan selected in 方案列表, or
  // -1 when none is.
  // `database` may be null: changes are then not stored.
  PlanManagerWindow(PlanList& plans, Database* database, int selected, QWidget* parent = nullptr);
  ~PlanManagerWindow() override;

 signals:
  // Emitted after the list was changed and stored, before the window closes.
  // A change that could not be stored is undone, emits nothing and leaves
  // the window open with what was typed.
  void planAdded(int index);
  void planChanged(int index);  // -1: no plan was selected, nothing changed
  void planDeleted(int index);

 private:
  // The five boxes as a plan, or nothing after telling the user why not.
  std::optional<PlanFormulas> ReadFormulas();
  void Add();
  void Change();
  void Delete();
  // Stores core.plans after a change made to a list that was `before`;
  // when the store fails, says so and puts the list back as it was.
  bool StoreList(std::vector<PlanItem> before);

  PlanList& plans_;
  Database* database_;
  int selected_;
  std::unique_ptr<Ui::PlanManagerWindow> ui_;
};

}  // namespace stellix
