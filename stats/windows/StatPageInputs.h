#pragma once
// What the statistics page and the trend page share: the range box
// 统计期数 and the item combo 统计项目 (a box that does not read as a whole
// number is refused with a message and put back to the last range it held).

#include <QObject>
#include <QString>

#include <string>

#include "stats/StatItems.h"

class QComboBox;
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

}  // namespace stellix
