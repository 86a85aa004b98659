// stellix-cli verify-plan: verifies a plan over the recent draws and prints
// the verification grid and the chart of its prediction row as one JSON
// object: {"plan", "periods", "rows": [...], "chart": {...}, "hits",
// "misses", "accuracy", "chance", "p_value", "status"}: a row is a hit when
// any of the five fields hits, its chance is the share of the 49 numbers the
// five predictions cover together, and "status" is the chart tab's line.
//
// Each row: {"row" (1 = the prediction row), "cells": 8 x {"text", "colour",
// "background"}, "predictions": {kind: text}} and, for a verified row,
// "hits": {kind: true/false}. Kinds are special, zodiac, head, tail, colour;
// colours are "#RRGGBB" texts, null for the grid's default.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/BacktestJson.h"
#include "cli/CommandRegistry.h"
#include "cli/JsonOutput.h"
#include "cli/DrawSource.h"
#include "cli/SearchKindName.h"
#include "text/TextCut.h"
#include "plans/PlanText.h"
#include "plans/PlanVerification.h"

namespace stellix::cli {
namespace {

struct VerifyPlanOptions {
  DrawSourceOptions source;
  std::string plan;
  int periods = 20;
};

nlohmann::ordered_json ColourJson(const std::optional<RgbColour>& colour) {
  if (!colour) return nullptr;
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour->red, colour->green, colour->blue);
  return text;
}

nlohmann::ordered_json RowJson(const VerificationRow& row, int gridRow) {
  nlohmann::ordered_json json;
  json["row"] = gridRow;
  nlohmann::ordered_json cells = nlohmann::ordered_json::array();
  for (const VerificationCell& cell : row) {
    nlohmann::ordered_json cellJson;
    cellJson["text"] = cell.text;
    cellJson["colour"] = ColourJson(cell.textColour);
    cellJson["background"] = ColourJson(cell.background);
    cells.push_back(cellJson);
  }
  json["cells"] = cells;
  // The hidden column holds the five predictions as a plan text does.
  // (the last prediction may be empty, so it is split without ParsePlanText,
  // which refuses a text whose last field is empty).
  const std::vector<std::string> fields = SplitPieces(row[kPredictionsColumn].text, "|");
  nlohmann::ordered_json predictionJson = nlohmann::ordered_json::object();
  for (std::size_t k = 0; fields.size() > 1 && k < kPredictKinds.size(); ++k)
    predictionJson[std::string(SearchKindName(kPredictKinds[k]))] = k + 1 < fields.size() ? fields[k + 1] : "";
  json["predictions"] = predictionJson;
  if (gridRow > 1) {
    nlohmann::ordered_json hits;
    for (std::size_t k = 0; k < kPredictKinds.size(); ++k)
      hits[std::string(SearchKindName(kPredictKinds[k]))] = row[k + 2].text == kHitMark;
    json["hits"] = hits;
  }
  return json;
}

nlohmann::ordered_json ChartJson(const PlanChart& chart) {
  nlohmann::ordered_json json;
  json["period_label"] = chart.periodLabel;
  if (!chart.texts) return json;
  const PlanChartTexts& texts = *chart.texts;
  json["special"] = texts.specialNumbers;
  json["heads_and_tails"] = texts.headsAndTails;
  json["zodiacs"] = {texts.zodiacs123, texts.zodiac4, texts.zodiac5};
  nlohmann::ordered_json wave1, wave2;
  wave1["text"] = texts.wave1;
  wave1["colour"] = ColourJson(texts.wave1Colour);
  wave2["text"] = texts.wave2;
  wave2["colour"] = ColourJson(texts.wave2Colour);
  json["waves"] = {wave1, wave2};
  json["draw"] = texts.drawLabel;
  return json;
}

void RunVerifyPlan(const VerifyPlanOptions& options) {
  if (!ParsePlanText(options.plan))
    throw UsageError("--plan must be a plan text |F1|F2|F3|F4|F5 (five formulas, each after a \"|\")");
  const LoadedDraws loaded = LoadDraws(options.source);
  const std::optional<PlanVerification> verification =
      VerifyPlan(loaded.draws, loaded.table, options.plan, options.periods);
  if (!verification) throw UsageError("--plan is not a plan text");

  nlohmann::ordered_json out;
  out["plan"] = options.plan;
  out["periods"] = options.periods;
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < verification->rows.size(); ++i)
    rows.push_back(RowJson(verification->rows[i], static_cast<int>(i) + 1));
  out["rows"] = rows;
  out["chart"] = ChartJson(*ShowPlanRow(*verification, 1));
  const ChanceFigures& chance = verification->chance;
  out["hits"] = chance.hits;
  out["misses"] = chance.periods - chance.hits;
  out["accuracy"] = AccuracyJson(AccuracyOf(chance.hits, chance.periods - chance.hits));
  out["chance"] = FigureJson(chance.chance);
  out["p_value"] = chance.chance ? FigureJson(chance.pValue) : nullptr;
  out["status"] = PlanAccuracyText(*verification);
  PrintJsonLine(out);
}

const CommandRegistration kVerifyPlan([](CLI::App& app) {
  auto options = std::make_shared<VerifyPlanOptions>();
  CLI::App* command = app.add_subcommand(
      "verify-plan",
      "Verify a plan over the recent draws: one JSON object {\"plan\", \"periods\", \"rows\", \"chart\", \"hits\", "
      "\"misses\", \"accuracy\", \"chance\", \"p_value\", \"status\"} with the verification grid (row 1 the "
      "prediction row), the chart texts of the prediction row and the plan's accuracy against luck");
  AddDrawSourceOptions(*command, options->source);
  command->add_option("--plan", options->plan, "plan text |F1|F2|F3|F4|F5 (special, zodiac, head, tail, colour)")
      ->required();
  command->add_option("--periods", options->periods, "verification periods P (P - 1 periods are verified)")
      ->capture_default_str();
  command->callback([options] { RunVerifyPlan(*options); });
});

}  // namespace
}  // namespace stellix::cli
