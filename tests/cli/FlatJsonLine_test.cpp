// The batch lines read in place must mean what the JSON parser reads in them,
// and JSON texts written without the library must be what it writes.
#include "cli/FlatJsonLine.h"
#include "cli/JsonOutput.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace stellix::cli {
namespace {

// The field's value as the parser's document holds it.
nlohmann::json DocumentValue(const FlatJsonValue& value) { return value.AsDocument(); }

// Checks that a line the flat reader takes is an object the parser reads
// with the same fields and values; returns whether the reader took it.
bool ReadsAsTheParserDoes(const std::string& line) {
  FlatJsonLine flat;
  const bool taken = flat.Read(line);
  nlohmann::json document;
  bool parsed = true;
  try {
    document = nlohmann::json::parse(line);
  } catch (const nlohmann::json::exception&) {  // malformed, or a number out of range
    parsed = false;
  }
  if (!taken) return false;
  EXPECT_TRUE(parsed && document.is_object()) << line;
  if (!parsed || !document.is_object()) return true;
  EXPECT_EQ(flat.size(), document.size()) << line;
  for (const auto& [name, value] : document.items()) {
    EXPECT_TRUE(flat.contains(name)) << line << " field " << name;
    EXPECT_EQ(DocumentValue(flat[name]), value) << line << " field " << name;
    EXPECT_EQ(flat[name].is_string(), value.is_string()) << line;
    EXPECT_EQ(flat[name].is_number_integer(), value.is_number_integer()) << line;
  }
  return true;
}

TEST(FlatJsonLine, TakesFlatLinesAndReadsThemAsTheParserDoes) {
  const std::vector<std::string> taken = {
      R"({"year": 2024, "formula": "A+B", "draw": "01020304050607", "count": 2, "kind": "波色"})",
      R"(  {"formula":"a2*a5\\3"}  )",
      R"({"a": "\"\\\/\b\f\n\r\t", "b": -0, "c": -17, "d": 999999999999999999})",
      R"({})",
      "{\t\"x\"\r:\n\"\"}",
      R"({"生肖": "龙 蛇 \u"})",  // not taken: a broken \u escape; checked below
  };
  for (std::size_t i = 0; i + 1 < taken.size(); ++i) EXPECT_TRUE(ReadsAsTheParserDoes(taken[i])) << taken[i];

  // Lines the parser refuses, or reads into what the flat reader does not
  // hold, go to the parser.
  const std::vector<std::string> refused = {
      "",
      "[1, 2]",
      "\"text\"",
      R"({"a": 1.5})",
      R"({"a": 1e3})",
      R"({"a": true})",
      R"({"a": null})",
      R"({"a": [1]})",
      R"({"a": {"b": 1}})",
      R"({"a": "\u00e9"})",
      R"({"a": 1, "a": 2})",
      R"({"a": 01})",
      R"({"a": 1234567890123456789})",
      R"({"a": -})",
      R"({"a": 1} x)",
      R"({"a": 1,})",
      R"({"a" 1})",
      R"({"a": "open)",
      "{\"a\": \"\x01\"}",
      "{\"a\": \"\xC0\xAF\"}",          // an overlong form
      "{\"a\": \"\xED\xA0\x80\"}",      // a surrogate
      "{\"a\": \"\xF4\x90\x80\x80\"}",  // past U+10FFFF
      "{\"a\": \"\xE9\xBE\"}",          // cut short
      R"({"a": "x\q"})",
      taken.back(),
  };
  for (const auto& line : refused) {
    FlatJsonLine flat;
    EXPECT_FALSE(flat.Read(line)) << line;
  }
}

TEST(FlatJsonLine, AMismatchedTypeThrowsTheParsersError) {
  FlatJsonLine flat;
  ASSERT_TRUE(flat.Read(R"({"formula": 5, "count": "7"})"));
  const nlohmann::json document = nlohmann::json::parse(R"({"formula": 5, "count": "7"})");
  auto message = [](auto get) {
    try {
      get();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { return flat["formula"].get<std::string>(); }),
            message([&] { return document["formula"].get<std::string>(); }));
  EXPECT_EQ(message([&] { return flat["count"].get<long long>(); }),
            message([&] { return document["count"].get<long long>(); }));
  EXPECT_NE(message([&] { return flat["missing"].get<std::string>(); }), "no error");
}

// Random flat objects, then random one-byte damage: whatever the reader
// takes, the parser reads the same way.
TEST(FlatJsonLine, RandomLinesReadAsTheParserReadsThem) {
  std::mt19937 random(20261213);
  const std::vector<std::string> pieces = {"a",    "Z",   "0",       "9",  "-",  "+",    " ",    "\\\\",
                                           "\\\"", "\\n", "\\u0041", "生", "肖", "\xE9", "\x80", "\xF0\x9F\x98\x80",
                                           "\x7F", "\t",  ":",       ","};
  auto text = [&] {
    std::string out = "\"";
    const int length = static_cast<int>(random() % 6);
    for (int i = 0; i < length; ++i) out += pieces[random() % pieces.size()];
    return out + "\"";
  };
  auto value = [&]() -> std::string {
    switch (random() % 6) {
      case 0:
        return std::to_string(static_cast<long long>(random() % 2000000) - 1000000);
      case 1:
        return std::to_string(random()) + std::to_string(random());
      case 2:
        return random() % 2 ? "true" : "1.25";
      default:
        return text();
    }
  };
  int taken = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string line = "{";
    const int fields = static_cast<int>(random() % 5);
    for (int i = 0; i < fields; ++i) line += (i ? ", " : "") + text() + ": " + value();
    line += "}";
    if (random() % 3 == 0) line[random() % line.size()] = static_cast<char>(random() % 256);
    taken += ReadsAsTheParserDoes(line) ? 1 : 0;
  }
  // Both kinds of line were met.
  EXPECT_GT(taken, 1000);
  EXPECT_LT(taken, 20000);
}

TEST(JsonText, WritesWhatTheLibraryWrites) {
  std::mt19937 random(13);
  std::vector<std::string> texts = {
      "",     "01 02 ",   "龙 蛇 ",          "a\"b", "a\\b", "\n\t\x01\x1F", "\x7F", "\xE9\xBE",
      "\xFF", "\xC0\xAF", "\xF0\x9F\x98\x80"};
  for (int i = 0; i < 5000; ++i) {
    std::string t;
    const int length = static_cast<int>(random() % 8);
    for (int j = 0; j < length; ++j) t += static_cast<char>(random() % 4 ? 0x20 + random() % 0x60 : random() % 256);
    texts.push_back(t);
  }
  for (const auto& t : texts) {
    std::string written;
    AppendJsonText(written, t);
    EXPECT_EQ(written, nlohmann::json(t).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << t;
  }
}

}  // namespace
}  // namespace stellix::cli
