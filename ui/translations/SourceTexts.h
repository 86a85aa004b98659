#pragma once
// The texts the program can show, read from its sources: the string literals
// of C++ files that hold a Chinese character (adjacent literals joined, as the
// compiler joins them) and the strings of Designer forms. They are the source
// texts of the Traditional Chinese catalogue.

#include <QString>
#include <QStringList>

namespace stellix::texts {

// The Chinese texts of one C++ source (escapes \" \\ \n \r \t read; raw strings
// and character literals skipped; comments skipped), in order of appearance.
QStringList CppTexts(const QString& code);

// The Chinese texts of one Designer form's <string> elements, except those
// marked notr="true".
QStringList FormTexts(const QString& form);

// True when the text holds a CJK ideograph or a full-width punctuation mark
// that differs between the scripts' usages (only ideographs are converted).
bool HoldsChinese(const QString& text);

}  // namespace stellix::texts
