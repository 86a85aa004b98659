#pragma once
// What the search tab's and the favourites page's tests share: a small draw
// file written into a temporary folder (the command line reads the same
// file), a program core whose draw history holds those draws, the command
// line's answers, and a catcher for the modal boxes a click opens.

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/GuiTestSupport.h"
#include "app/ProgramCore.h"
#include "draws/DrawCsv.h"
#include "support/DrawBuilders.h"
#include "support/CliRun.h"

namespace stellix::test {

// `count` draws of 2024, newest first, seven distinct numbers each, from a
// fixed pseudo-random sequence, in the draw file layout.
inline void WriteDrawFile(const std::string& path, int count) {
  std::uint32_t state = 20240611u;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  std::vector<FeedDraw> draws;
  for (int i = 0; i < count; ++i) {
    const int drawNumber = count - i;
    char date[16];
    std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + drawNumber / 28 % 12, 1 + drawNumber % 28);
    std::array<int, 7> numbers{};
    for (std::size_t taken = 0; taken < numbers.size();) {
      const int n = static_cast<int>(next() % 49) + 1;
      if (std::find(numbers.begin(), numbers.begin() + taken, n) == numbers.begin() + taken) numbers[taken++] = n;
    }
    draws.push_back(Draw(PeriodOf(2024, drawNumber), numbers, date));
  }
  WriteDrawCsv(path, draws);
}

// The file's draws appended to the history as the loader appends them.
inline void LoadDrawFile(DrawHistory& history, const std::string& path) {
  history.Clear();
  AppendDraws(history, ReadDrawCsvFile(path));
}

// A core on the draw file, with or without a database in `folder`.
inline std::unique_ptr<ProgramCore> MakeCore(const QString& folder, const std::string& drawFile, bool withDatabase) {
  std::unique_ptr<Database> database;
  if (withDatabase) database = Database::Open((folder + QStringLiteral("/6h.ini")).toStdString()).database;
  auto core = std::make_unique<ProgramCore>(std::move(database), LoadSource{});
  core->SetKindText("香港六合彩");
  LoadDrawFile(core->history, drawFile);
  return core;
}

// The JSON lines of a command line answer, the summary line included.
inline std::vector<QJsonObject> JsonLines(const std::string& out) {
  std::vector<QJsonObject> lines;
  for (const QByteArray& line : QByteArray::fromStdString(out).split('\n')) {
    if (!line.trimmed().isEmpty()) lines.push_back(QJsonDocument::fromJson(line).object());
  }
  return lines;
}

// The history box breaks lines at LF where the core writes CR LF.
inline QString AsShown(const std::string& coreText) {
  return QString::fromStdString(coreText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace stellix::test
