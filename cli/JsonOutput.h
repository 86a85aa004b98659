#pragma once
// JSON output shared by the stellix-cli commands: one compact line per value,
// invalid UTF-8 in a text replaced rather than failing the whole line.

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>
#include <string_view>

#include "cli/FlatJsonLine.h"
#include "text/BatchLines.h"
#include "text/Utf8Characters.h"

namespace stellix::cli {

// Writes a text as JSON does: in quotes, as it is when nothing in it needs
// escaping (the common case, written without the JSON library's serializer);
// a text with quotes, backslashes or control characters, or with malformed
// UTF-8, goes through the library, which escapes or replaces them.
inline void AppendJsonText(std::string& out, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c == '"' || c == '\\') break;
    const std::size_t length = c < 0x80 ? 1 : WellFormedUtf8Length(text, at);
    if (length == 0) break;
    at += length;
  }
  if (at == text.size()) {
    out += '"';
    out += text;
    out += '"';
  } else {
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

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
      AppendJsonText(out, it.key());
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
  } else if (value.is_string()) {
    AppendJsonText(out, value.template get_ref<const std::string&>());
  } else {
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

// An answer line of one text field, {"name": "text"}, written without
// building a document: a batch that answers each line with one text (the
// predictions) spends no more on the line than on the text.
struct OneTextField {
  std::string_view name;
  std::string_view text;
};

inline void AppendJson(std::string& out, const OneTextField& line) {
  out += '{';
  AppendJsonText(out, line.name);
  out += ": ";
  AppendJsonText(out, line.text);
  out += '}';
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
// when no more input is waiting (NextBatchLine). An answer that takes its
// fields generically (a lambda of `const auto&`) is handed a flat line's
// fields read in place (FlatJsonLine), and a parsed document otherwise.
template <typename Answer>
void RunJsonLines(Answer answer) {
  std::string line;
  FlatJsonLine flat;
  while (NextBatchLine(std::cin, std::cout, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    try {
      if constexpr (std::is_invocable_v<Answer&, const FlatJsonLine&>) {
        if (flat.Read(line)) {
          PrintJsonLine(answer(flat));
          continue;
        }
      }
      const auto in = nlohmann::json::parse(line.data(), line.data() + line.size());
      if (!in.is_object()) throw std::runtime_error("a line must be a JSON object");
      PrintJsonLine(answer(in));
    } catch (const std::exception& e) {
      PrintJsonLine(nlohmann::ordered_json{{"error", e.what()}});
    }
  }
}

}  // namespace stellix::cli
