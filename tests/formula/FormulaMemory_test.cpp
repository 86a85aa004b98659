// Evaluating, tokenising and laying out a formula keep the heap within a
// small multiple of the formula's length, for the shapes that make the most
// tokens per byte. The bytes are counted exactly by the replaced operator
// new of this test program (HeapPeak.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

#include "formula/FormulaEvaluator.h"
#include "formula/HeapPeak.h"

namespace stellix {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers make a 10 MB formula slow; the ratio does not depend on
// the length, so 1 MB shows the same.
constexpr std::size_t kFormulaBytes = 1'000'000;
#else
constexpr std::size_t kFormulaBytes = 10'000'000;
#endif
constexpr std::size_t kMostBytesPerFormulaByte = 10;

std::string Repeated(std::string_view piece, std::size_t bytes, std::string_view last = {}) {
  std::string text;
  text.reserve(bytes + piece.size() + last.size());
  while (text.size() + last.size() < bytes) text += piece;
  text += last;
  return text;
}

struct Shape {
  const char* name;
  std::string formula;
  std::string value;  // what Evaluate gives
  std::string error;
};

// "abcd"$("abcd"$(...)): each join puts a short text in front of the long
// one on its right; the copies the long text makes as it outgrows its room
// must not pile up.
std::string RightNestedJoins(std::size_t bytes, std::string& value) {
  const std::size_t depth = bytes / 8;
  std::string formula;
  for (std::size_t k = 0; k < depth; ++k) formula += "\"abcd\"$(";
  formula += "\"abcd\"";
  formula.append(depth, ')');
  value.clear();
  for (std::size_t k = 0; k <= depth; ++k) value += "abcd";
  return formula;
}

std::vector<Shape> Shapes() {
  const std::string bad(kExpressionError);
  std::vector<Shape> shapes = {
      {"sum", Repeated("1+", kFormulaBytes, "1"), std::to_string(kFormulaBytes / 2 + 1), ""},
      {"commas", std::string(kFormulaBytes, ','), "", bad},
      {"minus run", std::string(kFormulaBytes, '-'), "", bad},
      {"names", Repeated("a+", kFormulaBytes, "a"), "0", ""},
      {"nested calls", Repeated("f(", kFormulaBytes), "", bad},
      {"closed calls", Repeated("f(", kFormulaBytes / 2, "1") + std::string(kFormulaBytes / 4, ')'), "", ""},
      {"call of commas", "f(" + std::string(kFormulaBytes, ',') + ")", "", ""},
      {"joins", Repeated("\"x\"$\"y\"$", kFormulaBytes, "\"x\""), "", ""},
  };
  std::string& joined = shapes.back().value;
  while (joined.size() < kFormulaBytes / 4) joined += "xy";
  joined += 'x';
  shapes.push_back({"right joins", "", "", ""});
  shapes.back().formula = RightNestedJoins(kFormulaBytes, shapes.back().value);
  return shapes;
}

// The most bytes live at once during work, beyond those live before it.
std::size_t PeakBytesOf(const std::function<void()>& work) {
  const std::size_t before = test::HeapLiveBytes();
  test::ResetHeapPeak();
  work();
  return test::HeapPeakBytes() - before;
}

void ExpectWithinBound(const char* what, const Shape& shape, std::size_t peak) {
  const double ratio = static_cast<double>(peak) / static_cast<double>(shape.formula.size());
  std::printf("%-10s %-13s %9zu bytes peak, %.2f x the formula\n", what, shape.name, peak, ratio);
  EXPECT_LE(peak, kMostBytesPerFormulaByte * shape.formula.size()) << what << ' ' << shape.name;
}

TEST(FormulaMemory, EvaluateStaysWithinASmallMultipleOfTheFormula) {
  for (const Shape& shape : Shapes()) {
    FormulaEvaluator evaluator;
    std::string value;
    const std::size_t peak = PeakBytesOf([&] { value = evaluator.Evaluate(shape.formula); });
    ExpectWithinBound("evaluate", shape, peak);
    EXPECT_EQ(value, shape.value) << shape.name;
    EXPECT_EQ(evaluator.error(), shape.error) << shape.name;
  }
}

TEST(FormulaMemory, TokeniseStaysWithinASmallMultipleOfTheFormula) {
  for (const Shape& shape : Shapes()) {
    const std::size_t peak = PeakBytesOf([&] {
      TokenStore store;
      TokeniseFormula(shape.formula, store);
    });
    ExpectWithinBound("tokenise", shape, peak);
  }
}

// Discards what is written, counting the bytes.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++bytes;
    return traits_type::not_eof(c);
  }
};

TEST(FormulaMemory, WritingTheTokensStaysWithinASmallMultipleOfTheFormula) {
  for (const Shape& shape : Shapes()) {
    CountingBuffer buffer;
    std::ostream out(&buffer);
    const std::size_t peak = PeakBytesOf([&] { WriteTokens(out, shape.formula); });
    EXPECT_GT(buffer.bytes, shape.formula.size()) << shape.name;
    ExpectWithinBound("tokens", shape, peak);
  }
}

TEST(FormulaMemory, LayOutStaysWithinASmallMultipleOfTheFormula) {
  for (const Shape& shape : Shapes()) {
    const std::size_t peak = PeakBytesOf([&] { LayOutFormula(shape.formula); });
    ExpectWithinBound("layout", shape, peak);
  }
}

}  // namespace
}  // namespace stellix
