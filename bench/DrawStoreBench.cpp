// The draw store: a merge of 4 400 draws into a file of 4 400 (the size of
// the Hong Kong history), with nothing new (an update that finds nothing)
// and with 100 new draws (written through a temporary file, fsync, rename
// and a backup); and the strict check of a draw file as large as the loader
// takes (16 MiB), from memory and from disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "draws/DrawDate.h"
#include "draws/DrawFile.h"
#include "draws/DrawStore.h"

namespace {

using namespace stellix;

// `count` draws newest first, one a day from `first`, 999 periods a year
// from `firstYear` on, the numbers rotating through 1..49.
std::vector<FeedDraw> History(int count, int firstYear = 1993,
                              std::chrono::sys_days first = std::chrono::sys_days(std::chrono::year(1993) / 1 / 5)) {
  std::vector<FeedDraw> draws;
  draws.reserve(static_cast<std::size_t>(count));
  for (int i = count - 1; i >= 0; --i) {
    char period[16];
    std::snprintf(period, sizeof period, "%04d%03d", firstYear + i / 999, i % 999 + 1);
    FeedDraw draw{period, FormatDrawDate(std::chrono::year_month_day{first + std::chrono::days(i)}), {}};
    for (int n = 0; n < 7; ++n) draw.numbers[static_cast<std::size_t>(n)] = (i * 7 + n * 3) % 49 + 1;
    draws.push_back(std::move(draw));
  }
  return draws;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stellix-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// range(0): how many of the 4 400 incoming draws are new.
void BM_DrawStoreMerge4400Into4400(benchmark::State& state) {
  const int fresh = static_cast<int>(state.range(0));
  const std::vector<FeedDraw> all = History(4400 + fresh);
  const std::vector<FeedDraw> existing(all.begin() + fresh, all.end());
  const std::vector<FeedDraw> incoming(all.begin(), all.begin() + 4400);
  const std::string existingText = FormatDrawFile(existing);
  ScratchFolder folder;
  DrawStore store(folder.path(), LotteryKind::HongKong);
  Write(store.File(), existingText);
  for (auto _ : state) {
    const StoreWrite write = store.Merge(incoming, BackupWhen::AnyChange);
    if (write.merge.added != static_cast<std::size_t>(fresh) || !write.failure.empty()) {
      state.SkipWithError("the merge did not add what was new");
      break;
    }
    if (fresh > 0) {
      state.PauseTiming();
      Write(store.File(), existingText);
      state.ResumeTiming();
    }
  }
  state.counters["written"] = fresh > 0 ? 1 : 0;
}
BENCHMARK(BM_DrawStoreMerge4400Into4400)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

// 16 MiB of draws: about 440 000 lines, a draw a day from the year 1000.
const std::string& LargestDrawFile() {
  static const std::string text = [] {
    const int count = static_cast<int>(kMaxDrawFileBytes / 38);
    std::string file = FormatDrawFile(History(count, 1000, std::chrono::sys_days(std::chrono::year(1000) / 1 / 1)));
    if (file.size() > kMaxDrawFileBytes) file.resize(file.rfind('\n', kMaxDrawFileBytes - 1) + 1);
    return file;
  }();
  return text;
}

void BM_CheckDrawFile16MiB(benchmark::State& state) {
  const std::string& text = LargestDrawFile();
  std::size_t draws = 0;
  for (auto _ : state) {
    const DrawFileCheck check = CheckDrawFileText(text);
    if (!check.ok()) {
      state.SkipWithError("the generated file has faults");
      break;
    }
    draws = check.draws.size();
  }
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CheckDrawFile16MiB)->Unit(benchmark::kMillisecond);

// The same file oldest first: the check turns it round.
void BM_CheckDrawFile16MiBOldestFirst(benchmark::State& state) {
  static const std::string text = [] {
    const DrawFileCheck check = CheckDrawFileText(LargestDrawFile());
    std::vector<FeedDraw> oldestFirst(check.draws.rbegin(), check.draws.rend());
    return FormatDrawFile(oldestFirst);
  }();
  for (auto _ : state) benchmark::DoNotOptimize(CheckDrawFileText(text));
}
BENCHMARK(BM_CheckDrawFile16MiBOldestFirst)->Unit(benchmark::kMillisecond);

void BM_CheckDrawFile16MiBFromDisk(benchmark::State& state) {
  ScratchFolder folder;
  const std::filesystem::path file = folder.path() / "hk-draws.csv";
  Write(file, LargestDrawFile());
  for (auto _ : state) benchmark::DoNotOptimize(CheckDrawFile(file));
}
BENCHMARK(BM_CheckDrawFile16MiBFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
