#pragma once
// The core's texts as the windows show them. The core keeps every text as
// UTF-8 and ends its lines with CR LF; Qt's widgets break lines at LF.

#include <QString>

#include <string_view>

namespace stellix::ui {

// A UTF-8 text of the core as a QString.
inline QString Utf8Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The same with its CR LF line breaks turned into the LF a widget breaks at.
inline QString LinesText(std::string_view text) {
  return Utf8Text(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace stellix::ui
