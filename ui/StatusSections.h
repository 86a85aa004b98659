#pragma once
// The main window's status bar as named sections: one eliding label per
// worker or state (the load, the searches, the back-test, the settings), each
// with its share of the width. A section's text never widens the bar: a text
// longer than its section ends in "…" and shows whole as the tooltip, so the
// bar's permanent widgets (the 数据 button) stay in view whatever is said.
//
// A section shows its text in the program's language (text() keeps it as
// set). A section is a QLabel named `name` (its objectName), so pages connect
// their status signals to QLabel::setText and tests read text() as before.

#include <QLabel>
#include <QString>

class QStatusBar;

namespace stellix::ui {

// A label that draws its text cut to its width with "…" instead of growing
// to fit it; the whole text (text()) is its tooltip while it is cut.
class ElidingLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ElidingLabel(QWidget* parent = nullptr);
  QSize minimumSizeHint() const override;
  // True when the text is wider than the label and is shown cut.
  bool IsElided() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class StatusSections {
 public:
  explicit StatusSections(QStatusBar& bar) : bar_(bar) {}

  // Adds a section after the others, taking `stretch` shares of the width
  // the bar leaves to its sections.
  QLabel* Add(const QString& name, int stretch);
  // The section of that name; null when there is none.
  QLabel* Section(const QString& name) const;

 private:
  QStatusBar& bar_;
};

}  // namespace stellix::ui
