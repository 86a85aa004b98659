#pragma once
// The window "修改开奖号码": edits the correction of one draw of the current
// kind and lists, saves and deletes the kind's stored corrections. The grid
// is changed only when the window has closed (the draw page then lays the
// stored corrections over it).

#include <QDialog>
#include <QString>

#include <memory>
#include <string>

namespace Ui {
class CorrectionWindow;
}

class QTreeWidgetItem;

namespace stellix {

class Database;

class CorrectionWindow : public QDialog {
  Q_OBJECT
 public:
  // `database` may be null: nothing is listed and every save fails.
  CorrectionWindow(Database* database, const QString& kindText, const QString& period, const QString& numbers,
                   QWidget* parent);
  ~CorrectionWindow() override;

 private:
  void ListStoredCorrections();
  void SaveCorrection();
  void DeleteCorrection(QTreeWidgetItem* item);

  Database* database_;
  // The kind's own text, the key of its corrections; the label shows it in
  // the program's language.
  std::string kindText_;
  std::unique_ptr<Ui::CorrectionWindow> ui_;
};

}  // namespace stellix
