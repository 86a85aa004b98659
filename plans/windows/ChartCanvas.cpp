#include "plans/windows/ChartCanvas.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdint>

namespace stellix {
namespace {

constexpr int kPictureWidth = 402;
constexpr int kPictureHeight = 640;

const QColor kGold(212, 175, 55);

// A five-pointed star of outer radius r around c.
QPainterPath Star(QPointF c, double r) {
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? r : r * 0.42;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const QPointF p(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

QPixmap DrawBackground() {
  QPixmap picture(kPictureWidth, kPictureHeight);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  // The field: deep crimson at the top fading to night blue.
  QLinearGradient field(0, 0, 0, kPictureHeight);
  field.setColorAt(0.0, QColor(92, 8, 20));
  field.setColorAt(0.45, QColor(48, 6, 40));
  field.setColorAt(1.0, QColor(8, 12, 46));
  p.fillRect(picture.rect(), field);

  // A soft glow behind the zodiac lines, in the middle of the picture.
  QRadialGradient glow(QPointF(150, 390), 190);
  glow.setColorAt(0.0, QColor(255, 120, 40, 70));
  glow.setColorAt(1.0, QColor(255, 120, 40, 0));
  p.fillRect(picture.rect(), glow);

  // Rings around the glow.
  for (int i = 0; i < 6; ++i) {
    p.setPen(QPen(QColor(kGold.red(), kGold.green(), kGold.blue(), 60 - i * 8), 1.2));
    p.setBrush(Qt::NoBrush);
    const double r = 70 + i * 28;
    p.drawEllipse(QPointF(150, 390), r, r * 0.92);
  }

  // Scattered stars from a fixed sequence, so the picture is always the same.
  std::uint32_t state = 20240318u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) & 0xFFFF;
  };
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 90; ++i) {
    const double x = next() % kPictureWidth;
    const double y = next() % kPictureHeight;
    const int alpha = 60 + static_cast<int>(next() % 140);
    const double r = 0.8 + (next() % 100) / 60.0;
    p.setBrush(QColor(255, 240, 200, alpha));
    if (i % 9 == 0)
      p.drawPath(Star(QPointF(x, y), r * 3));
    else
      p.drawEllipse(QPointF(x, y), r, r);
  }

  // The band the vertical title stands on, on the right.
  QLinearGradient band(300, 0, 380, 0);
  band.setColorAt(0.0, QColor(0, 0, 0, 0));
  band.setColorAt(0.5, QColor(255, 255, 255, 38));
  band.setColorAt(1.0, QColor(0, 0, 0, 0));
  p.fillRect(QRectF(300, 60, 80, 450), band);
  p.setPen(QPen(QColor(kGold.red(), kGold.green(), kGold.blue(), 150), 1.5));
  p.drawLine(QPointF(304, 62), QPointF(304, 508));
  p.drawLine(QPointF(376, 62), QPointF(376, 508));

  // Thin rules between the period, the draw, the references and the numbers.
  p.setPen(QPen(QColor(kGold.red(), kGold.green(), kGold.blue(), 170), 1.2));
  for (const double y : {92.0, 152.0, 530.0}) p.drawLine(QPointF(18, y), QPointF(292, y));
  p.setBrush(kGold);
  for (const double y : {92.0, 152.0, 530.0}) p.drawPath(Star(QPointF(292, y), 5));

  // The frame: a double gold line with corner stars.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kGold, 3));
  p.drawRoundedRect(QRectF(5, 5, kPictureWidth - 10, kPictureHeight - 10), 14, 14);
  p.setPen(QPen(QColor(kGold.red(), kGold.green(), kGold.blue(), 140), 1));
  p.drawRoundedRect(QRectF(11, 11, kPictureWidth - 22, kPictureHeight - 22), 10, 10);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  for (const QPointF corner : {QPointF(18, 18), QPointF(kPictureWidth - 18, 18), QPointF(18, kPictureHeight - 18),
                               QPointF(kPictureWidth - 18, kPictureHeight - 18)})
    p.drawPath(Star(corner, 7));
  return picture;
}

bool IsLatinLetter(QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); }

}  // namespace

const QPixmap& ChartBackgroundPicture() {
  static const QPixmap picture = DrawBackground();
  return picture;
}

ChartCanvas::ChartCanvas(QWidget* parent) : QWidget(parent) {}

void ChartCanvas::paintEvent(QPaintEvent* event) {
  // The picture fills the canvas, as a canvas shows its background picture
  // stretched to its size. It is stretched once per canvas size: a label's
  // new text repaints only the label's part of it.
  if (stretched_.size() != size())
    stretched_ = ChartBackgroundPicture().scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter painter(this);
  painter.drawPixmap(event->rect(), stretched_, event->rect());
}

VerticalTitleLabel::VerticalTitleLabel(QWidget* parent) : QLabel(parent) {}

void VerticalTitleLabel::paintEvent(QPaintEvent*) {
  // Pieces top to bottom: a run of Latin letters is one piece turned a
  // quarter clockwise, any other character a piece of its own.
  struct Piece {
    QString text;
    bool turned;
  };
  const QString title = text();
  QList<Piece> pieces;
  for (qsizetype i = 0; i < title.size();) {
    qsizetype end = i + 1;
    if (IsLatinLetter(title[i]))
      while (end < title.size() && IsLatinLetter(title[end])) ++end;
    pieces.append({title.mid(i, end - i), IsLatinLetter(title[i])});
    i = end;
  }

  QFont face = font();
  auto totalHeight = [&pieces](const QFontMetricsF& metrics) {
    double height = 0;
    for (const Piece& piece : pieces) height += piece.turned ? metrics.horizontalAdvance(piece.text) : metrics.height();
    return height;
  };
  // A title longer than the label is written smaller rather than cut.
  while (face.pixelSize() > 8 && totalHeight(QFontMetricsF(face)) > height()) face.setPixelSize(face.pixelSize() - 1);
  const QFontMetricsF metrics(face);

  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(face);
  painter.setPen(palette().color(QPalette::WindowText));
  double y = (height() - totalHeight(metrics)) / 2;
  for (const Piece& piece : pieces) {
    if (piece.turned) {
      const double length = metrics.horizontalAdvance(piece.text);
      painter.save();
      // Turned clockwise around the piece's top: the text's base line runs
      // downwards and its ascent faces the right.
      painter.translate(width() / 2.0 - (metrics.ascent() - metrics.descent()) / 2, y);
      painter.rotate(90);
      painter.drawText(QPointF(0, 0), piece.text);
      painter.restore();
      y += length;
    } else {
      const QRectF cell(0, y, width(), metrics.height());
      painter.drawText(cell, Qt::AlignHCenter | Qt::AlignVCenter, piece.text);
      y += metrics.height();
    }
  }
}

}  // namespace stellix
