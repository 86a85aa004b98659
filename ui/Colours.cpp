/*
 * Red is the low byte and blue is bits 16 to 23, so 0x0000FF is pure red; alpha is dropped both
 * ways.
 */
#include "ui/Colours.h"

namespace stellix::ui {

QColor ToQColor(std::uint32_t bbggrr) {
  return QColor(static_cast<int>(bbggrr & 0xFF), static_cast<int>((bbggrr >> 8) & 0xFF),
                static_cast<int>((bbggrr >> 16) & 0xFF));
}

std::uint32_t ToBgr(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

}  // namespace stellix::ui
