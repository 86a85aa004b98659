#pragma once
// The one way the windows write a file the player chose: whole or not at
// all. The bytes go into a temporary file beside the target (QSaveFile),
// which replaces the target only once it is complete, so a write that fails
// (a full disk, a missing folder, no permission) never leaves half a file
// and never touches the file that was there. A failure is said in Chinese,
// naming the file the player chose (never the temporary one) and the reason.

#include <QString>

#include <functional>
#include <string>

class QByteArray;
class QIODevice;
class QImage;
class QWidget;

namespace stellix::ui {

// Writes `bytes` as the whole content of `path`. Empty when written, else
// the failure text (WriteFailureText).
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// The same for content written by `write` into the open temporary file
// (a document painted straight into it). `write` returns false to abandon
// the file (a stop): the target stays as it was and the answer is empty.
QString WriteWholeFileBy(const QString& path, const std::function<bool(QIODevice&)>& write);

// "无法写入文件 PATH：REASON。"
QString WriteFailureText(const QString& path, const QString& reason);

// WriteWholeFile, saying a failure in the "信息：" box; false then.
bool WriteFileOrSay(QWidget* parent, const QString& path, const QByteArray& bytes);

// The image as a PNG file, the same way.
bool SavePngOrSay(QWidget* parent, const QString& path, const QImage& image);

// Asks for a CSV file to write (".csv" added to a name typed without an
// extension) and writes `csv` to it; a cancelled question writes nothing.
void ExportCsvFile(QWidget* parent, const QString& caption, const QString& suggestedName, const std::string& csv);

}  // namespace stellix::ui
