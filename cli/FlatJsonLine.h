#pragma once
// The fields of a flat JSON Lines object, read in place without building a
// document. A batch line is nearly always a flat object whose values are
// texts without escapes or whole numbers; building a document for it (a map,
// a node and a text per field) costs more than most answers do. Any other
// line (nested values, escapes, fractions, true/false/null, a repeated name,
// malformed UTF-8, anything that is not one object) is refused here and left
// to the full JSON parser, so every line gets the answer it got before.
//
// The fields answer the calls the batch answers make on a document:
// contains, operator[], is_string, is_number_integer and get<T>.

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "text/AsciiDigit.h"
#include "text/Utf8Characters.h"

namespace stellix::cli {

class FlatJsonValue {
 public:
  enum class Type { kNull, kText, kNegative, kNonNegative };

  FlatJsonValue() = default;
  FlatJsonValue(Type type, std::string_view text, unsigned long long magnitude)
      : type_(type), text_(text), magnitude_(magnitude) {}

  bool is_string() const { return type_ == Type::kText; }
  bool is_number_integer() const { return type_ == Type::kNegative || type_ == Type::kNonNegative; }

  // As a document value would: a text for std::string, a number for the
  // integer types; a mismatch throws the document's own type error.
  template <typename T>
  T get() const {
    if constexpr (std::is_same_v<T, std::string>) {
      if (is_string()) return std::string(text_);
    } else if constexpr (std::is_integral_v<T>) {
      if (type_ == Type::kNonNegative) return static_cast<T>(magnitude_);
      if (type_ == Type::kNegative) return static_cast<T>(-static_cast<long long>(magnitude_));
    }
    return AsDocument().template get<T>();
  }

  // The value as the JSON parser would have built it: non-negative whole
  // numbers as unsigned, negative ones as signed.
  nlohmann::json AsDocument() const {
    switch (type_) {
      case Type::kText:
        return std::string(text_);
      case Type::kNonNegative:
        return magnitude_;
      case Type::kNegative:
        return -static_cast<long long>(magnitude_);
      case Type::kNull:
        break;
    }
    return nullptr;
  }

 private:
  Type type_ = Type::kNull;
  std::string_view text_;
  unsigned long long magnitude_ = 0;
};

class FlatJsonLine {
 public:
  // The most fields a flat line may have; a longer line goes to the parser.
  static constexpr std::size_t kMostFields = 16;

  // Reads line (kept by the caller while the fields are used); false when
  // the line is not a flat object this reader takes.
  bool Read(std::string_view line) {
    text_ = line;
    at_ = 0;
    count_ = 0;
    unescaped_.clear();
    unescaped_.reserve(line.size());
    SkipBlanks();
    if (!Take('{')) return false;
    SkipBlanks();
    if (!Take('}')) {
      for (;;) {
        std::string_view name;
        if (count_ == kMostFields || !ReadText(name) || contains(name)) return false;
        SkipBlanks();
        if (!Take(':')) return false;
        SkipBlanks();
        FlatJsonValue value;
        if (!ReadValue(value)) return false;
        names_[count_] = name;
        values_[count_] = value;
        ++count_;
        SkipBlanks();
        if (Take('}')) break;
        if (!Take(',')) return false;
        SkipBlanks();
      }
    }
    SkipBlanks();
    return at_ == text_.size();
  }

  bool is_object() const { return true; }
  std::size_t size() const { return count_; }

  bool contains(std::string_view name) const { return Find(name) != nullptr; }

  // The field's value; a missing field reads as null, whose get throws.
  const FlatJsonValue& operator[](std::string_view name) const {
    static const FlatJsonValue kMissing;
    const FlatJsonValue* value = Find(name);
    return value != nullptr ? *value : kMissing;
  }

 private:
  const FlatJsonValue* Find(std::string_view name) const {
    for (std::size_t i = 0; i < count_; ++i)
      if (names_[i] == name) return &values_[i];
    return nullptr;
  }

  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  // A quoted text: printable characters and the two-character escapes. A
  // text without escapes is viewed where it stands; one with escapes is
  // written into unescaped_, whose room (reserved to the line's length) is
  // never outgrown, so earlier views into it stay valid.
  bool ReadText(std::string_view& out) {
    if (!Take('"')) return false;
    const std::size_t start = at_;
    bool escaped = false;
    while (at_ < text_.size()) {
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        out = text_.substr(start, at_ - start);
        ++at_;
        return !escaped || Unescape(out);
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        escaped = true;
        at_ += 2;
        continue;
      }
      if (c < 0x80) {
        ++at_;
        continue;
      }
      const std::size_t length = WellFormedUtf8Length(text_, at_);
      if (length == 0) return false;
      at_ += length;
    }
    return false;
  }

  // Decodes the escapes of raw into unescaped_ and views the result there.
  // "\\u" escapes (with their surrogate pairs) are left to the parser.
  bool Unescape(std::string_view& raw) {
    const std::size_t start = unescaped_.size();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      char c = raw[i];
      if (c == '\\') {
        switch (raw[++i]) {
          case '"':
            c = '"';
            break;
          case '\\':
            c = '\\';
            break;
          case '/':
            c = '/';
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          case 'n':
            c = '\n';
            break;
          case 'r':
            c = '\r';
            break;
          case 't':
            c = '\t';
            break;
          default:
            return false;
        }
      }
      unescaped_.push_back(c);
    }
    raw = std::string_view(unescaped_).substr(start);
    return true;
  }

  // A text, or a whole number of at most 18 digits without a leading zero
  // (so it fits a signed 64-bit number either way).
  bool ReadValue(FlatJsonValue& out) {
    if (at_ < text_.size() && text_[at_] == '"') {
      std::string_view text;
      if (!ReadText(text)) return false;
      out = FlatJsonValue(FlatJsonValue::Type::kText, text, 0);
      return true;
    }
    const bool negative = Take('-');
    const std::size_t start = at_;
    unsigned long long magnitude = 0;
    while (at_ < text_.size() && IsAsciiDigit(text_[at_])) {
      magnitude = magnitude * 10 + static_cast<unsigned>(text_[at_] - '0');
      ++at_;
    }
    const std::size_t digits = at_ - start;
    if (digits == 0 || digits > 18 || (digits > 1 && text_[start] == '0')) return false;
    // A fraction or an exponent is the parser's to read.
    if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) return false;
    out = FlatJsonValue(negative ? FlatJsonValue::Type::kNegative : FlatJsonValue::Type::kNonNegative, {}, magnitude);
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t count_ = 0;
  std::array<std::string_view, kMostFields> names_;
  std::array<FlatJsonValue, kMostFields> values_;
  std::string unescaped_;
};

}  // namespace stellix::cli
