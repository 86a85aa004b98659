#include "app/Notice.h"

#include <algorithm>
#include <cctype>

#include "text/Gbk.h"
#include "net/HttpFetch.h"
#include "text/TextCut.h"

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
      decision.text = field(3);
      return decision;
    }
    decision.text = field(3) + "\r\n\r\n" + field(4);
  } else {
    decision.text = field(4);
  }
  decision.outcome = NoticeOutcome::Admitted;
  // The sponsor panel is a real browser: only a web page may be opened in
  // it, never a local file or another scheme named by the notice.
  if (IsWebAddress(field(5))) decision.sponsorAddress = field(5);
  return decision;
}

NoticeDecision ConnectToDataServer(std::string_view server, std::string_view versionCaption, std::stop_token stop) {
  FetchRequest visit;
  visit.url = std::string(server) + std::string(kVisitPath);
  GbkToUtf8(Fetch(visit, stop).body);  // the answer is read and thrown away

  FetchRequest notice;
  notice.url = std::string(server) + std::string(kNoticePath);
  return DecideNotice(GbkToUtf8(Fetch(notice, stop).body), versionCaption);
}


}  // namespace stellix
