#pragma once
// The one conversion between the core's colours (0x00BBGGRR: red is 255)
// and Qt's.

#include <QColor>
#include <cstdint>

namespace stellix::ui {

QColor ToQColor(std::uint32_t bbggrr);
std::uint32_t ToBgr(const QColor& colour);

}  // namespace stellix::ui
