#pragma once
// Items that reach the window thread one by one (a search's listed rows),
// handed on in batches at most once per interval. The first item after a
// quiet interval goes on at once; those that follow within the interval wait
// for its end and go on together. A view that shows them then lays itself
// out and repaints once per batch instead of once per item, which keeps the
// window thread's share of the processor small while the workers list rows
// every few milliseconds.
//
// Window thread only. Flush hands on what waits at once (a run's last row,
// its end); Clear drops it (a run that a newer one replaced).

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace stellix {

template <typename T>
class PacedBatches {
 public:
  // `handOn` receives each batch in arrival order; it runs on the window
  // thread, inside Add, Flush or the interval's timer.
  PacedBatches(QObject* context, std::chrono::milliseconds interval, std::function<void(std::vector<T>&)> handOn)
      : interval_(interval), handOn_(std::move(handOn)) {
    timer_.setSingleShot(true);
    // No parent: the timer is a member; the connection's context ends the
    // calls when the context goes.
    QObject::connect(&timer_, &QTimer::timeout, context, [this] { Flush(); });
  }
  PacedBatches(const PacedBatches&) = delete;
  PacedBatches& operator=(const PacedBatches&) = delete;

  void Add(T item) {
    waiting_.push_back(std::move(item));
    if (timer_.isActive()) return;
    const auto sinceLast = std::chrono::steady_clock::now() - lastHandedOn_;
    if (sinceLast >= interval_) {
      Flush();
      return;
    }
    timer_.start(std::chrono::duration_cast<std::chrono::milliseconds>(interval_ - sinceLast) +
                 std::chrono::milliseconds(1));
  }

  void Flush() {
    timer_.stop();
    if (waiting_.empty()) return;
    lastHandedOn_ = std::chrono::steady_clock::now();
    std::vector<T> batch;
    batch.swap(waiting_);
    handOn_(batch);
  }

  void Clear() {
    timer_.stop();
    waiting_.clear();
  }

  std::size_t Waiting() const { return waiting_.size(); }

 private:
  std::chrono::milliseconds interval_;
  std::function<void(std::vector<T>&)> handOn_;
  std::vector<T> waiting_;
  std::chrono::steady_clock::time_point lastHandedOn_{};
  QTimer timer_;
};

}  // namespace stellix
