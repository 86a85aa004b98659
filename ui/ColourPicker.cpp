/*
 * Holds a colour in the core's 0x00BBGGRR form and paints it as a swatch inside the button's
 * frame. A click opens the colour dialog, and Colours converts the value in both directions.
 */
#include "ui/ColourPicker.h"

#include <QColorDialog>
#include <QPainter>

#include "ui/Colours.h"

namespace stellix::ui {

ColourPicker::ColourPicker(QWidget* parent) : QPushButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QPushButton::clicked, this, &ColourPicker::Pick);
}

void ColourPicker::SetColour(std::uint32_t bbggrr) {
  // Masking off the top byte lets a stored value compare equal to one built by ToBgr.
  colour_ = bbggrr & 0x00FFFFFFu;
  setToolTip(ToQColor(colour_).name());
  update();
}

void ColourPicker::Pick() {
  const QColor picked = QColorDialog::getColor(ToQColor(colour_), this);
  if (!picked.isValid()) return;  // the dialog was cancelled
  const std::uint32_t bbggrr = ToBgr(picked);
  // Picking the colour already shown changes nothing and emits nothing.
  if (bbggrr == colour_) return;
  SetColour(bbggrr);
  emit colourChanged(colour_);
}

void ColourPicker::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);  // the button's frame and its pressed look
  QPainter painter(this);
  const QRect swatch = rect().adjusted(5, 5, -5, -5);
  painter.fillRect(swatch, ToQColor(colour_));
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

}  // namespace stellix::ui
