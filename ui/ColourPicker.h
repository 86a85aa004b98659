#pragma once
// ColourPicker: a small button filled with its colour. A click opens the
// colour dialog; a colour the user picks there becomes the button's colour
// and is announced with colourChanged. The colour is held as the core holds
// colours, 0x00BBGGRR (red is 255), so it is stored with the settings as is.

#include <QPushButton>
#include <cstdint>

namespace stellix::ui {

class ColourPicker : public QPushButton {
  Q_OBJECT

 public:
  explicit ColourPicker(QWidget* parent = nullptr);

  std::uint32_t Colour() const { return colour_; }
  // Shows `bbggrr` without announcing it: a restored setting is no pick.
  void SetColour(std::uint32_t bbggrr);

 signals:
  // The user picked a colour different from the one shown.
  void colourChanged(std::uint32_t bbggrr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Pick();

  std::uint32_t colour_ = 0;
};

}  // namespace stellix::ui
