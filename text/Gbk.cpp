#include "text/Gbk.h"

#include <unicode/ucnv.h>

#include <iterator>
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
    if (U_FAILURE(status)) throw std::runtime_error("GBK 转换器不可用");
  }
  ~Converter() { ucnv_close(handle); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
};

std::string Convert(std::string_view text, const char* from, const char* to) {
  if (text.empty()) return {};
  Converter source(from);
  Converter target(to);
  // The text is converted through a fixed buffer and appended to the
  // result, so memory follows the output (at most three bytes per input
  // byte, for a damaged byte becoming U+FFFD) rather than a worst-case
  // guess made up front.
  std::string out;
  out.reserve(text.size() + text.size() / 2 + 16);  // GBK's two-byte characters become three in UTF-8
  char chunk[64 * 1024];
  UChar pivot[1024];
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
  const char* inCursor = text.data();
  for (bool reset = true;; reset = false) {
    char* outCursor = chunk;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_convertEx(target.handle, source.handle, &outCursor, chunk + sizeof(chunk), &inCursor,
                   text.data() + text.size(), pivot, &pivotSource, &pivotTarget, pivot + std::size(pivot), reset, true,
                   &status);
    out.append(chunk, static_cast<std::size_t>(outCursor - chunk));
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_FAILURE(status)) throw std::runtime_error("GBK 转换失败");
    break;
  }
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert(gbk, "GBK", "UTF-8"); }

std::string Utf8ToGbk(std::string_view utf8) { return Convert(utf8, "UTF-8", "GBK"); }

}  // namespace stellix
