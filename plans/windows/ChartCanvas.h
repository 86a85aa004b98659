#pragma once
// The chart's canvas (画板1) and its vertical title: the canvas paints the
// chart's own decorative background picture under the transparent labels
// that lie on it; the title label writes its text from top to bottom.

#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace stellix {

// The chart's background picture, 402 × 640, drawn by the program itself
// (no picture file): a dark field with a frame, rings and stars that the
// bright label texts stand out on. Built once and kept.
const QPixmap& ChartBackgroundPicture();

class ChartCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit ChartCanvas(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap stretched_;  // the picture at the canvas's size
};

// A label that writes its text top to bottom: runs of Latin letters turned a
// quarter clockwise (they read downwards), every other character upright,
// one below the other. text() stays the plain text.
class VerticalTitleLabel : public QLabel {
  Q_OBJECT
 public:
  explicit VerticalTitleLabel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace stellix
