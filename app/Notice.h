#pragma once
// The maker's notice and the version rule of the welcome window, as plain
// functions of the notice text, and the connection sequence that fetches it.
//
// The notice is text of fields separated by "｜" (U+FF5C): 1 the current
// version text, 2 the update rule, 3 the message for an older version, 4
// the notice for everyone who may enter, 5 the sponsor page's address.

#include <stop_token>
#include <string>
#include <string_view>

namespace stellix {

// The caption of the version label; the notice's field 1 is compared with it.
inline constexpr std::string_view kVersionCaption = "版本号：20240318";
// The project's support contact, named in the failure text after
// "联系QQ客服：" and in the welcome link: the number of the project's QQ
// support account, the kind of contact that label names.
inline constexpr std::string_view kSupportContact = "800208866";
inline constexpr std::string_view kFailureTextLead =
    "服务器连接失败，请重新登陆，如果多次尝试失败，请进入下载网站查看是否有更新，或联系QQ客服：";
inline constexpr std::string_view kUpdateNotRequired = "不更新可使用";
inline constexpr std::string_view kNoticeFieldSeparator = "｜";

inline constexpr std::string_view kVisitPath = "/zt/ip.asp?a=6h";
inline constexpr std::string_view kNoticePath = "/zt/6hbz.txt";

// The failure text followed by the support contact.
std::string NoticeFailureText();

enum class NoticeOutcome {
  Admitted,  // the user may enter: the loader starts
  Blocked,   // an older version that must update: the user can only leave
  Failed,    // no usable notice: the window offers "重新登陆"
};

struct NoticeDecision {
  NoticeOutcome outcome = NoticeOutcome::Failed;
  std::string text;            // what the notice box shows
  std::string sponsorAddress;  // only when admitted, and only an http(s) address
};

// What the notice box shows of a notice's text: each line cut after
// kNoticeLineCharacters characters and the whole after kNoticeTextBytes,
// each cut marked by "……". A server's notice of one endless line would
// otherwise keep the window busy laying it out for minutes.
inline constexpr std::size_t kNoticeLineCharacters = 1000;
inline constexpr std::size_t kNoticeTextBytes = 64 * 1024;
inline constexpr std::string_view kNoticeCutMark = "……";
std::string NoticeForDisplay(std::string_view text);

// Applies the version rule; the text is cut for display as above. More than two fields make a notice; fields a
// three- or four-field notice lacks are empty texts. Comparisons are exact.
NoticeDecision DecideNotice(std::string_view notice, std::string_view versionCaption = kVersionCaption);

// True for an address the sponsor browser may open: "http://" or
// "https://" (any letter case) followed by something.
bool IsWebAddress(std::string_view address);

// The whole connection sequence, both requests together, ends within this
// many seconds: a server that never answers keeps the window connecting
// for one time-out, not one per request.
inline constexpr int kConnectionTimeoutSeconds = 90;

// The failure text of a connection that ran out of time, naming the
// time-out first: "连接服务器超时（90 秒）" on a line of its own.
std::string ConnectionTimedOutText(int timeoutSeconds);

// The connection sequence: the visit request (its answer is discarded),
// then the notice, converted from GBK, decided as above. One deadline,
// timeoutSeconds (at least 1) from the start, bounds both requests: the
// notice gets what the visit left, and when either runs out of time the
// connection fails with ConnectionTimedOutText. Blocking; for a worker
// thread.
NoticeDecision ConnectToDataServer(std::string_view server, std::string_view versionCaption = kVersionCaption,
                                   std::stop_token stop = {}, int timeoutSeconds = kConnectionTimeoutSeconds);

}  // namespace stellix
