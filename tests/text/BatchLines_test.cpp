#include "text/BatchLines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace stellix {
namespace {

// A string buffer that counts how often it is flushed.
class CountingBuffer : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

// Echoes every line of the input as an answer, the way the batch commands do.
int FlushesForAnswering(std::istream& in) {
  CountingBuffer buffer;
  std::ostream out(&buffer);
  std::string line;
  while (NextBatchLine(in, out, line)) out << line << '\n';
  return buffer.flushes;
}

TEST(NextBatchLine, FlushesOnlyWhenNoMoreInputIsWaiting) {
  std::string input;
  for (int i = 0; i < 1000; ++i) input += "{\"line\": " + std::to_string(i) + "}\n";
  std::istringstream waiting(input);
  // All 1000 lines are at hand: the answers go out together once the input
  // runs dry, not once per line.
  EXPECT_EQ(FlushesForAnswering(waiting), 1);
}

TEST(NextBatchLine, FlushesBeforeWaitingForTheNextLine) {
  // An input with nothing at hand (a caller that sent its line and waits):
  // the answers written so far are flushed before the read.
  std::istringstream empty;
  CountingBuffer buffer;
  std::ostream out(&buffer);
  out << "answer\n";
  std::string line;
  EXPECT_FALSE(NextBatchLine(empty, out, line));
  EXPECT_EQ(buffer.flushes, 1);
  EXPECT_EQ(buffer.str(), "answer\n");
}

}  // namespace
}  // namespace stellix
