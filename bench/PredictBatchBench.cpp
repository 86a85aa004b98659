// stellix-cli predict --batch end to end: 200 000 JSON lines of generated
// formulas through the real executable, from a file into /dev/null, as a
// caller that pipes a whole file does. Reports microseconds per line.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "search/FormulaGenerator.h"

extern char** environ;

namespace stellix {
namespace {

constexpr int kLines = 200000;

// The batch file, written once: generated formulas, random draws, counts
// and kinds; removed when the benchmarks end.
struct BatchInput {
  std::string path;
  ~BatchInput() { std::remove(path.c_str()); }
};

std::string BatchFile() {
  static const BatchInput input{[] {
    const std::string file = "/tmp/stellix-predict-batch-" + std::to_string(getpid()) + ".jsonl";
    std::ofstream out(file);
    auto generator = FormulaGenerator::Seeded(2024);
    std::mt19937 random(11);
    const char* kinds[] = {"", "生肖", "头", "尾", "波色"};
    for (int i = 0; i < kLines; ++i) {
      std::string draw;
      for (int k = 0; k < 7; ++k) {
        const int n = 1 + static_cast<int>(random() % 49);
        draw += static_cast<char>('0' + n / 10);
        draw += static_cast<char>('0' + n % 10);
      }
      out << "{\"year\": " << (2023 + random() % 3) << ", \"formula\": \"" << generator.Generate() << "\", \"draw\": \""
          << draw << "\", \"count\": " << (1 + random() % 20) << ", \"kind\": \"" << kinds[random() % 5] << "\"}\n";
    }
    return file;
  }()};
  return input.path;
}

// Runs stellix-cli predict --batch with the batch file as its input.
bool RunBatch(const std::string& input) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char program[] = STELLIX_CLI_PATH;
  char predict[] = "predict";
  char batch[] = "--batch";
  char* arguments[] = {program, predict, batch, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_PredictBatchLines(benchmark::State& state) {
  const std::string input = BatchFile();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunBatch(input)) {
      state.SkipWithError("stellix-cli predict --batch failed");
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  // Wall time of the whole run (start-up included) per input line.
  state.counters["us_per_line"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * kLines);
}
BENCHMARK(BM_PredictBatchLines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace stellix
