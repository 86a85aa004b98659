#include "ui/WorkerRoad.h"

#include <QMetaObject>

namespace stellix {

WorkerRoad::WorkerRoad(QObject* context) : context_(context) {}

WorkerRoad::~WorkerRoad() {
  Cancel();
  worker_.Wait();
}

RoadTicket WorkerRoad::Start(std::function<void(std::stop_token, RoadTicket)> job,
                             std::function<void(const std::string&)> fail) {
  const RoadTicket ticket = ++state_->ticket;
  *busy_ = true;
  worker_.Start([job = std::move(job), ticket](std::stop_token stop) { job(stop, ticket); },
                [this, ticket, fail = std::move(fail)](const std::string& what) {
                  Finish(ticket, [fail, what] {
                    if (fail) fail(what);
                  });
                });
  return ticket;
}

RoadTicket WorkerRoad::Begin() {
  worker_.Cancel();
  const RoadTicket ticket = ++state_->ticket;
  *busy_ = true;
  return ticket;
}

void WorkerRoad::Post(RoadTicket ticket, std::function<void()> onWindow) const {
  Deliver(ticket, std::move(onWindow), false);
}

void WorkerRoad::Finish(RoadTicket ticket, std::function<void()> onWindow) const {
  Deliver(ticket, std::move(onWindow), true);
}

void WorkerRoad::Deliver(RoadTicket ticket, std::function<void()> onWindow, bool last) const {
  // A queued call to a context deleted before it runs is dropped by Qt; the
  // ticket drops what a newer job or a cancel superseded.
  QMetaObject::invokeMethod(
      context_,
      [state = state_, busy = busy_, ticket, onWindow = std::move(onWindow), last] {
        if (state->ticket.load() != ticket) return;
        if (last) *busy = false;
        onWindow();
      },
      Qt::QueuedConnection);
}

void WorkerRoad::Cancel() {
  ++state_->ticket;
  *busy_ = false;
  worker_.Cancel();
}

void WorkerRoad::Wait() { worker_.Wait(); }

SampleTimer::SampleTimer(QObject* context, int intervalMs, std::function<void()> onSample) {
  // No parent: the timer is a member; the connection's context ends the calls
  // when the context goes.
  timer_.setInterval(intervalMs);
  QObject::connect(&timer_, &QTimer::timeout, context, std::move(onSample));
}

void SampleTimer::Start() { timer_.start(); }

void SampleTimer::Stop() { timer_.stop(); }

}  // namespace stellix
