#include "ui/FileWrite.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include "ui/FileQuestion.h"
#include "ui/InfoMessage.h"
#include "ui/ProgramLanguage.h"

namespace stellix::ui {
namespace {

// Why `path` could not be written, found by looking at the folders on its
// way (QSaveFile's own error strings are English and may name the
// temporary file). `opened`: the temporary file was made, so the write or
// the replacing failed.
QString WhyNotWritten(const QString& path, bool opened, QFileDevice::FileError error) {
  if (opened) {
    return error == QFileDevice::RenameError ? ui::Tr("无法替换原来的文件")
                                             : ui::Tr("写入时出错（磁盘可能已满，或文件超出了允许的大小）");
  }
  const QFileInfo target(path);
  if (target.isDir()) return ui::Tr("这是一个文件夹");
  QFileInfo folder(target.absolutePath());
  if (!folder.exists()) {
    // The first part of the way that exists tells whether a folder is
    // missing or a file stands where a folder should be.
    QFileInfo existing = folder;
    while (!existing.exists() && !existing.isRoot()) existing = QFileInfo(existing.absolutePath());
    if (existing.exists() && !existing.isDir()) return ui::Tr("%1 不是文件夹").arg(existing.filePath());
    return ui::Tr("文件夹 %1 不存在").arg(folder.filePath());
  }
  if (!folder.isDir()) return ui::Tr("%1 不是文件夹").arg(folder.filePath());
  if (target.exists() && !target.isWritable()) return ui::Tr("文件是只读的");
  if (!folder.isWritable()) return ui::Tr("没有在文件夹 %1 中写入的权限").arg(folder.filePath());
  return ui::Tr("无法打开文件");
}

}  // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
  return WriteWholeFileBy(path, [&bytes](QIODevice& file) {
    // A short write is caught by the commit, which refuses a file whose writing failed.
    file.write(bytes);
    return true;
  });
}

QString WriteWholeFileBy(const QString& path, const std::function<bool(QIODevice&)>& write) {
  QSaveFile file(path);
  const bool opened = file.open(QIODevice::WriteOnly);
  if (opened && !write(file)) {
    file.cancelWriting();
    return {};
  }
  // A write smaller than the device's buffer reaches the disk only at the
  // flush, and commit() does not look at a flush that fails: flushed here,
  // a full disk is caught before the temporary file replaces the target.
  if (opened && file.error() == QFileDevice::NoError && file.flush() && file.commit()) return {};
  // Not committed: the temporary file goes with `file`, the target stays as it was.
  return WriteFailureText(path, WhyNotWritten(path, opened, file.error()));
}

QString WriteFailureText(const QString& path, const QString& reason) {
  return ui::Tr("无法写入文件 %1：%2。").arg(QDir::toNativeSeparators(path), reason);
}

bool WriteFileOrSay(QWidget* parent, const QString& path, const QByteArray& bytes) {
  const QString failure = WriteWholeFile(path, bytes);
  if (!failure.isEmpty()) ShowInfoMessage(parent, failure);
  return failure.isEmpty();
}

bool SavePngOrSay(QWidget* parent, const QString& path, const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    ShowInfoMessage(parent, WriteFailureText(path, ui::Tr("图片无法保存为 PNG")));
    return false;
  }
  return WriteFileOrSay(parent, path, png);
}

void ExportCsvFile(QWidget* parent, const QString& caption, const QString& suggestedName, const std::string& csv) {
  const QString path =
      AskFileToSave(parent, caption, suggestedName, QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
  if (!path.isEmpty()) WriteFileOrSay(parent, path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

}  // namespace stellix::ui
