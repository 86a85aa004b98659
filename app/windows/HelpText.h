#pragma once
// The text of the window 说明: a short guide to the program in its own words,
// as rich text with a contents list at the top. Every paragraph is its own
// source text of the translation context "HelpText". The two worked formula
// examples are computed when the text is built, by the evaluator and
// PredictFromDraw that every analysis and stellix-cli's eval and predict use,
// on the newest draw of the history and the attribute table the analyses use.

#include <QCoreApplication>
#include <QString>

#include <array>
#include <string>
#include <string_view>

#include "attributes/NumberAttributeTable.h"
#include "domain/DrawRecord.h"
#include "domain/PredictKind.h"

namespace stellix {

// The draw a worked example is computed on: the newest draw shown, or a
// fixed sample draw while the history holds no complete draw.
struct ExampleDraw {
  std::string period;    // empty for the sample draw
  std::string drawText;  // 14 characters: 平1..平6 then 特码
  std::string specialCell;
};

ExampleDraw ExampleDrawOf(const DrawRows& draws);

class HelpText {
  Q_DECLARE_TR_FUNCTIONS(HelpText)

 public:
  // The worked examples' formulas: a plain sum, and one as the search
  // generates them, letters and digits run together.
  static constexpr std::array<std::string_view, 2> kExampleFormulas = {"A+B", "B180*02B58D80*6EBD5C"};

  // The whole guide for the given draws and attribute table.
  static QString Html(const DrawRows& draws, const NumberAttributeTable& table);

  // The lines a worked example shows: the formula with the numbers in place
  // and its value, and the prediction of one kind with `count` items.
  static QString ValueLine(const QString& withNumbers, const QString& value);
  static QString PredictionLine(PredictKind kind, int count, const QString& prediction);
  // How many items an example predicts for a kind: the search's default
  // reference count.
  static int ExampleCount(PredictKind kind);
};

}  // namespace stellix
