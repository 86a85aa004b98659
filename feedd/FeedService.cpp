/*
 * Answers the feed server's HTTP requests. InstallRoutes first registers a pre-routing hook that
 * applies the configured faults, then one handler per path. The draw routes read the kind's
 * current feed from data.served, format it and send it through SendGbk, converted from UTF-8 to
 * GBK, while the status route sends its JSON as UTF-8 unchanged. The notice is either the
 * configured file, read again at each request, or is built by NoticeText from the served kinds'
 * states and the request's Host. ConfigureLimitsAndLog bounds request sizes and time-outs and
 * writes one sanitized line per request to stderr.
 */
#include "feedd/FeedService.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/Notice.h"
#include "draws/DrawFeeds.h"
#include "text/Gbk.h"

namespace stellix::feedd {

namespace {

constexpr const char* kTextType = "text/plain; charset=GBK";
constexpr const char* kHtmlType = "text/html; charset=GBK";
constexpr std::string_view kSponsorPath = "/zt/sponsor.html";

// The Host header when it is a plain host[:port] text, so nothing a client
// sends can put markup or separators into the notice.
std::string UsableHost(const httplib::Request& request, const std::string& fallback) {
  const std::string host = request.get_header_value("Host");
  // An empty Host, or one longer than 255 characters, gives the fallback. So does any character
  // outside letters, digits and . - : [ ], which still lets a form such as [::1]:8086 pass.
  if (host.empty() || host.size() > 255) return fallback;
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return fallback;
  }
  return host;
}

void SendGbk(httplib::Response& response, std::string_view utf8, const char* type) {
  response.set_content(Utf8ToGbk(utf8), type);
}

std::string Describe(ServedKind& served) {
  const SourceStatus status = served.Status();
  std::string text(LotteryKindText(served.kind()));
  if (status.sample) {
    // Sample data is checked first, ahead of a followed source; a kind that is neither is
    // described as read from a file.
    text += "：示例数据（非真实开奖），共" + std::to_string(status.draws) + "期";
  } else if (status.following) {
    text += "：开奖数据来自" + status.origin + "（" + status.address + "），共" + std::to_string(status.draws) + "期";
  } else {
    text += "：开奖数据来自文件，共" + std::to_string(status.draws) + "期";
  }
  return text;
}

// The draws of one Gregorian year (by draw date), newest first.
std::vector<FeedDraw> DrawsOfYear(const KindFeed& feed, std::string_view year) {
  std::vector<FeedDraw> draws;
  for (const FeedDraw& draw : feed.draws) {
    // Only the first four characters of the date are compared, so any date that begins with 2025
    // belongs to year 2025; a shorter date simply does not match.
    if (std::string_view(draw.date).substr(0, 4) == year) draws.push_back(draw);
  }
  return draws;
}

// "macaujc/y/2025" or "macaujc2/y/2025": the kind's feed and the year, read
// with the same table the loaders build their addresses from.
std::shared_ptr<const KindFeed> MacauFeedOf(FeedData& data, const std::string& query, std::string& year) {
  const std::optional<MacauFeedQuery> parsed = ParseMacauFeedQueryValue(query);
  // A query that does not parse gives null, which the route answers with 404; year is set only
  // when parsing succeeds.
  if (!parsed) return nullptr;
  year = parsed->year;
  return data.served.Of(parsed->kind).Current();
}

std::string Printable(std::string_view text) {
  std::string out;
  // At most 300 bytes are kept, and control bytes, CR and LF among them, become '?', so a request
  // cannot split or fake log lines.
  for (unsigned char c : text.substr(0, 300)) out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
  return out;
}

// The notice file's text; nothing when it cannot be read or is too large.
std::optional<std::string> ReadNoticeFile(const std::string& path) {
  constexpr std::size_t kMaxNoticeBytes = 64 * 1024;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than the limit is read, so a file of exactly 64 KiB passes while any longer file
  // fills the buffer and is refused.
  std::string text(kMaxNoticeBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Only bad() fails here: a short file sets eof and fail, which is the normal case, and gcount
  // then gives the bytes actually read.
  if (in.bad()) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxNoticeBytes) return std::nullopt;
  return text;
}

}  // namespace

std::string NoticeText(FeedData& data, const std::string& host) {
  std::string notice(kVersionCaption);
  notice += kNoticeFieldSeparator;
  notice += kUpdateNotRequired;
  notice += kNoticeFieldSeparator;
  notice += "有新版本可用，请到下载网站更新。";
  notice += kNoticeFieldSeparator;
  notice += "欢迎使用Stellix。本数据服务器提供：\r\n";
  for (LotteryKind kind : kLotteryKinds) {
    // The kinds are separated by CRLF, with no break before the first one.
    if (kind != kLotteryKinds.front()) notice += "\r\n";
    notice += Describe(data.served.Of(kind));
  }
  notice += kNoticeFieldSeparator;
  // At the notice route, host has already passed UsableHost, so only a plain host[:port] text
  // reaches this link.
  notice += "http://" + host + std::string(kSponsorPath);
  return notice;
}

void InstallRoutes(httplib::Server& server, FeedData& data, const Faults& faults, Shutdown& shutdown,
                   std::string fallbackHost) {
  // Faults come first: a delayed answer waits, a failing one ends here.
  server.set_pre_routing_handler([&faults, &shutdown](const httplib::Request& request, httplib::Response& response) {
    // The fault prefixes are matched against the raw target, path and query together; an empty
    // delayPrefix matches every target, and the sleep ends early on shutdown.
    if (faults.delayMs > 0 && request.target.starts_with(faults.delayPrefix)) {
      shutdown.Sleep(std::chrono::milliseconds(faults.delayMs));
    }
    // A request can match both prefixes: the answer first waits, then fails.
    if (!faults.failPrefix.empty() && request.target.starts_with(faults.failPrefix)) {
      response.status = faults.failStatus;
      SendGbk(response, "服务器错误", kTextType);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  server.Get(std::string(kHongKongFeedPath), [&data](const httplib::Request&, httplib::Response& response) {
    // Hong Kong draws are sent whole; only the Macau route picks out one year.
    SendGbk(response, FormatHongKongFeed(data.served.Of(LotteryKind::HongKong).Current()->draws), kTextType);
  });

  server.Get(std::string(kMacauFeedPath), [&data](const httplib::Request& request, httplib::Response& response) {
    std::string year;
    const std::shared_ptr<const KindFeed> feed = MacauFeedOf(data, request.get_param_value("a"), year);
    if (feed == nullptr) {
      response.status = 404;
      SendGbk(response, "未知的开奖源", kTextType);
      return;
    }
    // A year with no draws is not an error: it gives FormatMacauFeed an empty list.
    SendGbk(response, FormatMacauFeed(DrawsOfYear(*feed, year)), kTextType);
  });

  server.Get(std::string(kSourceStatusPath), [&data](const httplib::Request&, httplib::Response& response) {
    response.set_content(SourceStatusJson(data.served.Statuses()), "application/json; charset=utf-8");
  });

  server.Get("/zt/ip.asp",
             [](const httplib::Request&, httplib::Response& response) { SendGbk(response, "ok", kTextType); });

  server.Get(std::string(kNoticePath),
             [&data, fallbackHost](const httplib::Request& request, httplib::Response& response) {
               // A configured notice file takes precedence. When it cannot be read or is larger
               // than 64 KiB, the answer is 404 with no body, not the built-in notice.
               if (!data.noticeFile.empty()) {
                 const std::optional<std::string> notice = ReadNoticeFile(data.noticeFile);
                 if (!notice) {
                   response.status = 404;
                   return;
                 }
                 SendGbk(response, *notice, kTextType);
                 return;
               }
               // fallbackHost was captured by value, so it outlives the InstallRoutes call that
               // received it.
               SendGbk(response, NoticeText(data, UsableHost(request, fallbackHost)), kTextType);
             });

  server.Get(std::string(kSponsorPath), [](const httplib::Request&, httplib::Response& response) {
    SendGbk(response,
            "<!DOCTYPE html><html><head><meta charset=\"GBK\"><title>赞助广告</title></head>"
            "<body><h2>Stellix 赞助广告</h2><p>本页由本地数据服务器 stellix-feedd 提供。</p></body></html>",
            kHtmlType);
  });
}

void ConfigureLimitsAndLog(httplib::Server& server) {
  // The feeds are read with small GET requests: a body or a header beyond
  // these is refused before any handler runs.
  server.set_payload_max_length(64 * 1024);
  server.set_read_timeout(std::chrono::seconds(10));
  server.set_write_timeout(std::chrono::seconds(10));
  server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    // The remote address is written as the library gives it; only the method, target and version,
    // which the client sends, pass through Printable.
    const std::string line = request.remote_addr + " " + Printable(request.method) + " " + Printable(request.target) +
                             " " + Printable(request.version) + " " + std::to_string(response.status) + " " +
                             std::to_string(response.body.size()) + "\n";
    // The line is built first and then written with a single call.
    std::fwrite(line.data(), 1, line.size(), stderr);
  });
}

}  // namespace stellix::feedd
