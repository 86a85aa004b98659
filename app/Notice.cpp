#include "app/Notice.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "text/Gbk.h"
#include "net/HttpFetch.h"
#include "text/TextCut.h"
#include "text/Utf8Characters.h"

namespace stellix {

std::string NoticeFailureText() { return std::string(kFailureTextLead) + std::string(kSupportContact); }

bool IsWebAddress(std::string_view address) {
  const auto startsWith = [address](std::string_view scheme) {
    if (address.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), address.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  return startsWith("http://") || startsWith("https://");
}

std::string NoticeForDisplay(std::string_view text) {
  std::string shown;
  bool first = true;
  bool cutWhole = false;
  ForEachPiece(text, "\n", [&](std::string_view line) {
    if (!first) shown += '\n';
    first = false;
    const std::string_view kept = Utf8Prefix(line, kNoticeLineCharacters);
    shown += kept;
    if (kept.size() < line.size()) shown += kNoticeCutMark;
    if (shown.size() <= kNoticeTextBytes) return true;
    std::size_t end = kNoticeTextBytes;
    while (end > 0 && IsUtf8Continuation(shown[end])) --end;
    shown.resize(end);
    shown += kNoticeCutMark;
    cutWhole = true;
    return false;
  });
  // The line break that ends the text is no piece of its own: keep it.
  if (!cutWhole && text.ends_with('\n')) shown += '\n';
  return shown;
}

NoticeDecision DecideNotice(std::string_view notice, std::string_view versionCaption) {
  // Fields after the fifth are never read: they are not cut out either.
  const std::vector<std::string_view> fields = FirstPieces(notice, kNoticeFieldSeparator, 5, 5).pieces;
  NoticeDecision decision;
  if (fields.size() <= 2) {
    decision.text = NoticeFailureText();
    return decision;
  }
  const auto field = [&fields](std::size_t number) -> std::string {
    return number <= fields.size() ? std::string(fields[number - 1]) : std::string();
  };
  if (field(1) != versionCaption) {
    if (field(2) != kUpdateNotRequired) {
      decision.outcome = NoticeOutcome::Blocked;
      decision.text = NoticeForDisplay(field(3));
      return decision;
    }
    decision.text = field(3) + "\r\n\r\n" + field(4);
  } else {
    decision.text = field(4);
  }
  decision.text = NoticeForDisplay(decision.text);
  decision.outcome = NoticeOutcome::Admitted;
  // The sponsor panel is a real browser: only a web page may be opened in
  // it, never a local file or another scheme named by the notice.
  if (IsWebAddress(field(5))) decision.sponsorAddress = field(5);
  return decision;
}

std::string ConnectionTimedOutText(int timeoutSeconds) {
  return "连接服务器超时（" + std::to_string(timeoutSeconds) + " 秒）\n" + NoticeFailureText();
}

NoticeDecision ConnectToDataServer(std::string_view server, std::string_view versionCaption, std::stop_token stop,
                                   int timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  timeoutSeconds = std::max(1, timeoutSeconds);
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  NoticeDecision timedOut;
  timedOut.text = ConnectionTimedOutText(timeoutSeconds);

  FetchRequest visit;
  visit.url = std::string(server) + std::string(kVisitPath);
  visit.timeoutSeconds = timeoutSeconds;
  const FetchResult visited = Fetch(visit, stop);
  if (visited.outcome == FetchOutcome::TimedOut) return timedOut;
  GbkToUtf8(visited.body);  // the answer is read and thrown away

  // The notice gets what the visit left of the deadline.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return timedOut;
  FetchRequest notice;
  notice.url = std::string(server) + std::string(kNoticePath);
  notice.timeoutMilliseconds = static_cast<long>(left);
  const FetchResult noticed = Fetch(notice, stop);
  if (noticed.outcome == FetchOutcome::TimedOut) return timedOut;
  return DecideNotice(GbkToUtf8(noticed.body), versionCaption);
}

}  // namespace stellix
