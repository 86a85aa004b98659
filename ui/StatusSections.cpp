#include "ui/StatusSections.h"

#include <QPainter>
#include <QStatusBar>
#include <QStyle>

#include "ui/ProgramLanguage.h"

namespace stellix::ui {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidingLabel::minimumSizeHint() const {
  // Room for the ellipsis only: the bar decides the width, not the text.
  return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2, QLabel::minimumSizeHint().height()};
}

bool ElidingLabel::IsElided() const {
  return fontMetrics().horizontalAdvance(ShownText(text())) > contentsRect().width();
}

void ElidingLabel::paintEvent(QPaintEvent*) {
  const QRect area = contentsRect();
  // Pages and workers set the texts they compose (core texts among them);
  // the section shows them in the program's language.
  const QString whole = ShownText(text());
  const QString shown = fontMetrics().elidedText(whole, Qt::ElideRight, area.width());
  // The tooltip follows the text and the width at every paint, the one
  // moment both are known; setting it does not paint again.
  const QString tip = shown == whole ? QString() : whole;
  if (toolTip() != tip) setToolTip(tip);
  QPainter painter(this);
  style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

QLabel* StatusSections::Add(const QString& name, int stretch) {
  auto* section = new ElidingLabel(&bar_);
  section->setObjectName(name);
  bar_.addWidget(section, stretch);
  return section;
}

QLabel* StatusSections::Section(const QString& name) const { return bar_.findChild<QLabel*>(name); }

}  // namespace stellix::ui
