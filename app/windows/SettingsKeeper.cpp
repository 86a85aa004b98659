#include "app/windows/SettingsKeeper.h"

#include "app/ProgramCore.h"
#include "storage/Database.h"

namespace stellix {

namespace {

// Four looks a second: a change is written within a second with the write's
// own moment to spare.
constexpr std::chrono::milliseconds kLookInterval{250};
// A failed write is tried again after this many looks (two seconds), so a
// database locked for long is not hammered.
constexpr int kLooksAfterFailure = 8;

bool SameRow(const SettingsRow& a, const SettingsRow& b) {
  return a.lotteryKind == b.lotteryKind && a.packed == b.packed;
}

}  // namespace

SettingsKeeper::SettingsKeeper(ProgramCore& core, QObject* parent)
    : QObject(parent), core_(core), stored_(core.MakeSettingsRow()) {
  if (core_.database() == nullptr) return;
  look_.setInterval(kLookInterval);
  connect(&look_, &QTimer::timeout, this, &SettingsKeeper::Look);
  look_.start();
}

void SettingsKeeper::Look() {
  if (writing_) return;
  if (pauseLooks_ > 0) {
    --pauseLooks_;
    return;
  }
  const SettingsRow row = core_.MakeSettingsRow();
  if (SameRow(row, stored_)) return;
  writing_ = true;
  road_.Run<std::string>([database = core_.database(),
                          row](std::stop_token) { return database->WriteSettingsRowWithin(row, kLockWait); },
                         [this, row](std::string error) {
                           writing_ = false;
                           Delivered(row, error);
                         },
                         [this, row](const std::string& error) {
                           writing_ = false;
                           Delivered(row, error);
                         });
}

void SettingsKeeper::Delivered(const SettingsRow& row, const std::string& error) {
  if (!error.empty()) {
    failing_ = true;
    pauseLooks_ = kLooksAfterFailure;
    emit writeFailed(QString::fromStdString(error));
    return;
  }
  stored_ = row;
  if (failing_) {
    failing_ = false;
    emit written();
  }
}

QString SettingsKeeper::WriteNow() {
  if (core_.database() == nullptr) return {};
  // A write still on the worker is dropped; this one writes the newer row.
  road_.Cancel();
  road_.Wait();
  writing_ = false;
  // Written even when unchanged: the row on file may still be in an older
  // form (a fresh database holds the template's), and this is the last write.
  const SettingsRow row = core_.MakeSettingsRow();
  const std::string error = core_.database()->WriteSettingsRowWithin(row, kLockWait);
  Delivered(row, error);
  return QString::fromStdString(error);
}

void SettingsKeeper::Stop() {
  look_.stop();
  road_.Cancel();
  road_.Wait();
  writing_ = false;
}

}  // namespace stellix
