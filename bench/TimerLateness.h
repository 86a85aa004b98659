#pragma once
// A 10 ms timer on the window thread and how late its ticks come: the window
// benchmarks read how responsive the window thread stays from it.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace stellix::bench {

class TimerLateness {
 public:
  // `onTick` runs after every tick has been measured.
  explicit TimerLateness(std::function<void()> onTick = {}) : onTick_(std::move(onTick)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }

  // Runs the timer, with the window thread's event loop, for `ms` milliseconds.
  void RunFor(int ms) {
    clock_.start();
    timer_.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    timer_.stop();
  }

  // The run's length as the iteration time, the worst and the mean lateness.
  void Report(benchmark::State& state) const {
    state.SetIterationTime(static_cast<double>(clock_.nsecsElapsed()) / 1e9);
    state.counters["worst_delay_ms"] = worst_;
    state.counters["mean_delay_ms"] = ticks_ > 0 ? total_ / ticks_ : 0;
    state.counters["ticks"] = ticks_;
  }

 private:
  static constexpr int kIntervalMs = 10;

  void Tick() {
    const qint64 now = clock_.nsecsElapsed();
    if (last_ >= 0) {
      const double late = std::max(0.0, static_cast<double>(now - last_) / 1e6 - kIntervalMs);
      worst_ = std::max(worst_, late);
      total_ += late;
      ++ticks_;
    }
    last_ = now;
    if (onTick_) onTick_();
  }

  std::function<void()> onTick_;
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = -1;
  double worst_ = 0;
  double total_ = 0;
  int ticks_ = 0;
};

}  // namespace stellix::bench
