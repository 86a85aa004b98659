#pragma once
// What the statistics page and the trend page share: the range box
// 统计期数 and the item combo 统计项目 (a box that does not read as a whole
// number is refused with a message and put back to the last range it held),
// and writing the files a player keeps through the platform's file dialog.

#include <QObject>
#include <QString>

#include <string>

#include "stats/StatItems.h"

class QByteArray;
class QComboBox;
class QImage;
class QLineEdit;
class QWidget;

namespace stellix {

class StatPageInputs : public QObject {
  Q_OBJECT
 public:
  // Fills the combo with the nine items and the box with the default range.
  StatPageInputs(QLineEdit& rangeBox, QComboBox& itemBox, QWidget& page);

  StatItemKind Kind() const;
  // The last range text the box held that reads as a whole number.
  const std::string& RangeText() const { return accepted_; }
  // The draws a range text covers out of `draws` (all for a text that is no number).
  static std::size_t RangeOf(const std::string& rangeText, std::size_t draws);

  // The message a refused range box shows.
  static QString RefusedRangeMessage();

 signals:
  // The item or an accepted range changed.
  void changed();

 private:
  void OnRangeEdited();

  QLineEdit& rangeBox_;
  QComboBox& itemBox_;
  QWidget& page_;
  std::string accepted_;
};

// Puts `content` into the placeholder `area` of a form, filling it.
void FillArea(QWidget& area, QWidget& content);

// Asks for a file with the platform's save dialog and writes `csv` to it.
void ExportCsvFile(QWidget* parent, const QString& suggestedName, const std::string& csv);


// Writes the file whole or not at all; a file that cannot be written says
// so in a message box titled "信息：" and false is returned.
bool WriteFileOrSay(QWidget* parent, const QString& path, const QByteArray& bytes);
bool SavePngOrSay(QWidget* parent, const QString& path, const QImage& image);

}  // namespace stellix
