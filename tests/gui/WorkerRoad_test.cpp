// The road from a worker to the window: results arrive on the window
// thread, superseded and cancelled jobs deliver nothing, failures arrive as
// text, and nothing reaches a context that is gone.
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "gui/GuiTestSupport.h"
#include "ui/PacedBatches.h"
#include "ui/WorkerRoad.h"

using stellix::PacedBatches;
using stellix::ProgressSlot;
using stellix::WorkerRoad;
using stellix::test::WaitUntil;

namespace {

// Waits for the road's worker, then lets every queued report arrive.
void Drain(WorkerRoad& road) {
  road.Wait();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
}

// A job that runs until it is told to stop, then returns `value`.
std::function<int(std::stop_token)> UntilStopped(int value, std::atomic<bool>* started) {
  return [value, started](std::stop_token stop) {
    started->store(true);
    while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return value;
  };
}

}  // namespace

class WorkerRoadTest : public QObject {
  Q_OBJECT

 private slots:
  void deliversTheResultOnTheWindowThread() {
    QObject context;
    WorkerRoad road(&context);
    int got = 0;
    QThread* deliveredOn = nullptr;
    road.Run<int>([](std::stop_token) { return 42; },
                  [&](int value) {
                    got = value;
                    deliveredOn = QThread::currentThread();
                  });
    QVERIFY(road.Busy());
    QVERIFY(WaitUntil([&] { return got != 0; }));
    QCOMPARE(got, 42);
    QCOMPARE(deliveredOn, QThread::currentThread());
    QVERIFY(!road.Busy());
  }

  void supersededAndCancelledJobsDeliverNothing() {
    QObject context;
    WorkerRoad road(&context);
    std::vector<int> got;
    std::atomic<bool> started{false};
    road.Run<int>(UntilStopped(1, &started), [&](int value) { got.push_back(value); });
    QVERIFY(WaitUntil([&] { return started.load(); }));
    // The second job cancels the first, which still returns its value.
    road.Run<int>([](std::stop_token) { return 2; }, [&](int value) { got.push_back(value); });
    QVERIFY(WaitUntil([&] { return !road.Busy(); }));
    Drain(road);
    QCOMPARE(got, std::vector<int>{2});

    started = false;
    road.Run<int>(UntilStopped(3, &started), [&](int value) { got.push_back(value); });
    QVERIFY(WaitUntil([&] { return started.load(); }));
    road.Cancel();
    QVERIFY(!road.Busy());
    Drain(road);
    QCOMPARE(got, std::vector<int>{2});
  }

  void failuresArriveAsText() {
    QObject context;
    WorkerRoad road(&context);
    std::string failure;
    bool delivered = false;
    road.Run<int>([](std::stop_token) -> int { throw std::runtime_error("feed broken"); },
                  [&](int) { delivered = true; }, [&](const std::string& what) { failure = what; });
    QVERIFY(WaitUntil([&] { return !failure.empty(); }));
    QCOMPARE(failure, std::string("feed broken"));
    QVERIFY(!delivered);
    QVERIFY(!road.Busy());
  }

  void postsOfACurrentJobArriveInOrderAndItsEndLast() {
    QObject context;
    WorkerRoad road(&context);
    std::vector<int> got;
    road.Start([&road, &got](std::stop_token, stellix::RoadTicket ticket) {
      for (int i = 1; i <= 3; ++i) road.Post(ticket, [&got, i] { got.push_back(i); });
      road.Finish(ticket, [&got] { got.push_back(0); });
    });
    QVERIFY(WaitUntil([&] { return !road.Busy(); }));
    QCOMPARE(got, (std::vector<int>{1, 2, 3, 0}));
  }

  void nothingReachesAContextThatIsGone() {
    bool delivered = false;
    auto* context = new QObject;
    WorkerRoad road(context);
    road.Run<int>([](std::stop_token) { return 5; }, [&](int) { delivered = true; });
    road.Wait();  // the result is queued for the context now
    delete context;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!delivered);

    // A road destroyed with a job still running cancels it and delivers nothing.
    std::atomic<bool> started{false};
    QObject owner;
    {
      WorkerRoad shortLived(&owner);
      shortLived.Run<int>(UntilStopped(6, &started), [&](int) { delivered = true; });
      QVERIFY(WaitUntil([&] { return started.load(); }));
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!delivered);
  }

  void aProgressSlotKeepsOnlyTheNewestValue() {
    ProgressSlot<int> slot;
    QVERIFY(!slot.Take().has_value());
    std::thread writer([&slot] {
      for (int i = 1; i <= 10000; ++i) slot.Put(i);
    });
    writer.join();
    QCOMPARE(slot.Take().value_or(0), 10000);
    QVERIFY(!slot.Take().has_value());
  }

  // Rows that arrive close together reach the list as one batch: the first
  // at once, the others together once the interval has passed; Flush hands
  // on at once, Clear drops what waits.
  void pacedBatchesHandOnTheFirstAtOnceAndTheRestTogether() {
    constexpr auto kInterval = std::chrono::milliseconds(60);
    QObject context;
    std::vector<std::vector<int>> batches;
    QElapsedTimer sinceFirst;
    qint64 secondBatchAtMs = -1;
    PacedBatches<int> paced(&context, kInterval, [&](std::vector<int>& batch) {
      if (batches.size() == 1) secondBatchAtMs = sinceFirst.elapsed();
      batches.push_back(batch);
    });
    sinceFirst.start();
    paced.Add(1);
    QCOMPARE(batches, (std::vector<std::vector<int>>{{1}}));
    paced.Add(2);
    paced.Add(3);
    QCOMPARE(paced.Waiting(), std::size_t{2});
    QCOMPARE(batches.size(), std::size_t{1});
    QTRY_COMPARE(batches.size(), std::size_t{2});
    QCOMPARE(batches[1], (std::vector<int>{2, 3}));
    QVERIFY2(secondBatchAtMs >= kInterval.count(), qPrintable(QString::number(secondBatchAtMs)));

    paced.Add(4);
    paced.Flush();
    QCOMPARE(batches.size(), std::size_t{3});
    QCOMPARE(batches[2], std::vector<int>{4});
    paced.Add(5);
    paced.Clear();
    QTest::qWait(3 * static_cast<int>(kInterval.count()));
    QCOMPARE(batches.size(), std::size_t{3});
    QCOMPARE(paced.Waiting(), std::size_t{0});

    // After a quiet interval the next item goes on at once again.
    paced.Add(6);
    QCOMPARE(batches.back(), std::vector<int>{6});
  }
};

QTEST_MAIN(WorkerRoadTest)
#include "WorkerRoad_test.moc"
