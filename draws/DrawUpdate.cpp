#include "draws/DrawUpdate.h"

#include "domain/Today.h"
#include "draws/DrawDate.h"
#include "draws/HongKongResults.h"
#include "draws/MacauHistory.h"

namespace stellix {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

SourceRead ReadSource(LotteryKind kind, const std::string& address, std::optional<year_month_day> start,
                      year_month_day today, const SourceSettings& settings, std::stop_token stop,
                      const SourceProgressSink& progress) {
  if (kind == LotteryKind::HongKong) {
    return ReadHongKongResults(address, start.value_or(kHongKongFirstDrawDay), today, settings, stop, progress);
  }
  const int currentYear = static_cast<int>(today.year());
  if (!start) return ReadMacauHistory(address, currentYear, settings, stop, progress);
  return ReadMacauYears(address, static_cast<int>(start->year()), currentYear, settings, stop, progress);
}

}  // namespace

const std::string& SourceAddress(const DrawUpdateSettings& settings, LotteryKind kind) {
  switch (kind) {
    case LotteryKind::HongKong:
      return settings.hongKongAddress;
    case LotteryKind::Macau:
      return settings.macauBase;
    case LotteryKind::NewMacau:
      return settings.newMacauBase;
  }
  return settings.hongKongAddress;
}

std::optional<year_month_day> UpdateStart(LotteryKind kind, std::optional<year_month_day> newestDraw,
                                          std::optional<year_month_day> from, year_month_day today) {
  if (from) return from;
  if (!newestDraw) return std::nullopt;
  const year_month_day reread = sys_days(*newestDraw) - days(kRereadDays);
  if (kind != LotteryKind::HongKong) return reread;
  // The Hong Kong windows are laid from today backwards. When the newest
  // draw lies inside the first one (today and the 91 days before it), that
  // one window re-reads every draw of the last 92 days, the ones a
  // correction at the source would touch, and the usual update with nothing
  // new costs a single request; reaching back the full 92 days before the
  // newest draw would add a second request for draws three months old.
  // An older newest draw (a file left a while) is read from 92 days before it.
  const year_month_day firstWindowStart = sys_days(today) - days(kHongKongWindowDays - 1);
  return sys_days(*newestDraw) >= sys_days(firstWindowStart) ? firstWindowStart : reread;
}

DrawUpdateReport UpdateDrawFile(DrawStore& store, LotteryKind kind, const DrawUpdateSettings& settings,
                                std::stop_token stop, const SourceProgressSink& progress) {
  DrawUpdateReport report;
  report.kind = kind;
  report.source = SourceAddress(settings, kind);

  const DrawFileCheck held = store.Read();
  if (!held.ok()) {
    report.failure = "开奖文件有误，未更新：" + store.File().string() + "：" +
                     (!held.refusal.empty() ? held.refusal
                      : held.errors.empty() ? ""
                                            : held.errors.front());
    return report;
  }
  std::optional<year_month_day> newestDraw;
  if (!held.draws.empty()) {
    newestDraw = ParseDrawDate(held.draws.front().date);
    report.newest = held.draws.front().period;
  }
  const year_month_day today = settings.today.value_or(LocalToday());
  const auto start = UpdateStart(kind, newestDraw, settings.from, today);

  SourceSettings asking;
  asking.pause = settings.pause;
  asking.timeoutSeconds = settings.timeoutSeconds;
  SourceRead read = ReadSource(kind, report.source, start, today, asking, stop, progress);
  report.requests = read.requests;
  report.refused = std::move(read.refused);
  if (read.failed()) {
    // A partial read is no read: the file keeps what it held.
    report.failure = std::move(read.failure);
    return report;
  }

  StoreWrite written = store.Merge(read.draws, BackupWhen::AlteredPeriods);
  if (!written.failure.empty() || !written.merge.refusal.empty()) {
    report.failure = !written.failure.empty() ? written.failure : written.merge.refusal;
    return report;
  }
  report.changes = std::move(written.merge.changes);
  report.added = written.merge.added;
  report.changed = written.merge.changed;
  if (!written.merge.result.empty()) report.newest = written.merge.result.front().period;
  return report;
}

}  // namespace stellix
