#include "text/Gbk.h"

#include <unicode/ucnv.h>

#include <stdexcept>

namespace stellix {

namespace {

// One converter per call: ICU converters are not thread-safe, and opening
// one is cheap next to the network round trip that precedes a conversion.
struct Converter {
  UConverter* handle = nullptr;
  explicit Converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    handle = ucnv_open(name, &status);
    if (U_FAILURE(status)) throw std::runtime_error("GBK converter unavailable");
  }
  ~Converter() { ucnv_close(handle); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
};

std::string Convert(std::string_view text, const char* from, const char* to) {
  if (text.empty()) return {};
  Converter source(from);
  Converter target(to);
  // Worst case: every GBK byte becomes a three-byte U+FFFD, every UTF-8
  // byte a one-byte substitution; 4x plus slack covers both directions.
  std::string out(text.size() * 4 + 16, '\0');
  char* outCursor = out.data();
  const char* inCursor = text.data();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_convertEx(target.handle, source.handle, &outCursor, out.data() + out.size(), &inCursor,
                 text.data() + text.size(), nullptr, nullptr, nullptr, nullptr, true, true, &status);
  if (U_FAILURE(status)) throw std::runtime_error("GBK conversion failed");
  out.resize(static_cast<std::size_t>(outCursor - out.data()));
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert(gbk, "GBK", "UTF-8"); }

std::string Utf8ToGbk(std::string_view utf8) { return Convert(utf8, "UTF-8", "GBK"); }

}  // namespace stellix
