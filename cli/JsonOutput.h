#pragma once
// JSON output shared by the stellix-cli commands: one compact line per value,
// invalid UTF-8 in a text replaced rather than failing the whole line.

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>

#include "text/BatchLines.h"

namespace stellix::cli {

// Writes a JSON value on one line with a blank after every ":" and ",":
// {"year": 2024, "leap": false}. Objects keep the order their fields were
// added in when built as nlohmann::ordered_json.
template <typename Json>
void AppendJson(std::string& out, const Json& value) {
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      out += Json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      out += ": ";
      AppendJson(out, it.value());
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& item : value) {
      if (!first) out += ", ";
      first = false;
      AppendJson(out, item);
    }
    out += ']';
  } else {
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

template <typename Json>
std::string DumpJson(const Json& value) {
  std::string out;
  AppendJson(out, value);
  return out;
}

template <typename Json>
void PrintJsonLine(const Json& value) {
  thread_local std::string line;  // reused: a batch writes one line per input line
  line.clear();
  AppendJson(line, value);
  line += '\n';
  std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
}

// Runs one JSON Lines batch from stdin: each non-empty line is parsed and
// handed to answer; a line that is not JSON, or whose answer throws, gives
// {"error": "..."} for that line and the run goes on. Answers are flushed
// when no more input is waiting (NextBatchLine).
template <typename Answer>
void RunJsonLines(Answer answer) {
  std::string line;
  while (NextBatchLine(std::cin, std::cout, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    nlohmann::ordered_json out;
    try {
      const auto in = nlohmann::json::parse(line.data(), line.data() + line.size());
      if (!in.is_object()) throw std::runtime_error("a line must be a JSON object");
      out = answer(in);
    } catch (const std::exception& e) {
      out = nlohmann::ordered_json{{"error", e.what()}};
    }
    PrintJsonLine(out);
  }
}

}  // namespace stellix::cli
