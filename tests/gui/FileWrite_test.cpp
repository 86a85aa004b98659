// Writing and choosing the files the player keeps: a write is whole or not
// at all (the file that was there stays as it was, no temporary file is
// left behind) and a failure names the chosen file and why, in Chinese; a
// name typed without an extension gets the one the question asks for.
#include <QDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <optional>

#include "GuiTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include "support/WholeFile.h"
#include "ui/FileQuestion.h"
#include "ui/FileWrite.h"

using namespace stellix;

namespace {

QString Path(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The names in a folder, sorted: what a failed write must leave unchanged.
QStringList Names(const std::filesystem::path& folder) {
  return QDir(Path(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

class FileWriteTest : public QObject {
  Q_OBJECT

 private slots:
  void aWriteReplacesTheWholeFile() {
    test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "out.csv";
    std::ofstream(file) << "a longer text that was there before\n";
    QCOMPARE(ui::WriteWholeFile(Path(file), QByteArray("new\n")), QString());
    QCOMPARE(test::ReadWholeFile(file), std::string("new\n"));
    QCOMPARE(Names(folder.path()), QStringList{QStringLiteral("out.csv")});
  }

  void aFailedWriteKeepsTheOldFileAndSaysWhy_data() {
    QTest::addColumn<QString>("where");   // the chosen file, under the folder
    QTest::addColumn<QString>("reason");  // the reason the text gives, {folder} standing for the folder
    QTest::addColumn<int>("sizeLimit");   // 0: none
    QTest::newRow("parent is a file") << "a-file/out.csv"
                                      << "{folder}/a-file 不是文件夹" << 0;
    QTest::newRow("grandparent is a file") << "a-file/sub/out.csv"
                                           << "{folder}/a-file 不是文件夹" << 0;
    QTest::newRow("missing folder") << "none/out.csv"
                                    << "文件夹 {folder}/none 不存在" << 0;
    QTest::newRow("a folder") << "a-folder"
                              << "这是一个文件夹" << 0;
    // A full disk, part-way through: the old file stays whole.
    QTest::newRow("write fails part-way") << "old.csv"
                                          << "写入时出错（磁盘可能已满，或文件超出了允许的大小）" << 1000;
  }
  void aFailedWriteKeepsTheOldFileAndSaysWhy() {
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QFETCH(int, sizeLimit);
    test::TempFolder folder;
    const QString root = Path(folder.path());
    std::ofstream(folder.path() / "a-file") << "not a folder";
    std::ofstream(folder.path() / "old.csv") << "the old file\n";
    std::filesystem::create_directory(folder.path() / "a-folder");
    const QStringList before = Names(folder.path());
    const QString chosen = root + QLatin1Char('/') + where;

    QString failure;
    {
      std::optional<test::FileSizeLimit> limit;
      if (sizeLimit > 0) limit.emplace(static_cast<rlim_t>(sizeLimit));
      // Smaller than the file's buffer: the bytes reach the disk only
      // when the file is flushed.
      failure = ui::WriteWholeFile(chosen, QByteArray(4096, 'x'));
    }
    QCOMPARE(failure, QStringLiteral("无法写入文件 %1：%2。").arg(chosen, QString(reason).replace("{folder}", root)));
    QCOMPARE(Names(folder.path()), before);
    QCOMPARE(test::ReadWholeFile(folder.path() / "old.csv"), std::string("the old file\n"));
  }

  void aNameWithoutAnExtensionGetsTheAskedOne_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("none") << "/tmp/开奖记录"
                          << "/tmp/开奖记录.csv";
    QTest::newRow("a dot at the end") << "/tmp/out."
                                      << "/tmp/out.csv";
    QTest::newRow("a dot in the folder") << "/tmp/v1.2/out"
                                         << "/tmp/v1.2/out.csv";
    QTest::newRow("its own") << "/tmp/out.csv"
                             << "/tmp/out.csv";
    QTest::newRow("another") << "/tmp/out.txt"
                             << "/tmp/out.txt";
    QTest::newRow("cancelled") << ""
                               << "";
  }
  void aNameWithoutAnExtensionGetsTheAskedOne() {
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    test::AnswerFileDialog(typed);
    QCOMPARE(ui::AskFileToSave(nullptr, QStringLiteral("导出"), QString(), QStringLiteral("CSV (*.csv)"),
                               QStringLiteral("csv")),
             chosen);
    // A file to open is taken as chosen.
    test::AnswerFileDialog(typed);
    QCOMPARE(ui::AskFileToOpen(nullptr, QStringLiteral("导入"), QStringLiteral("CSV (*.csv)")), typed);
  }
};

STELLIX_GUI_TEST_MAIN(FileWriteTest)
#include "FileWrite_test.moc"
