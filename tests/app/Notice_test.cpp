#include "app/Notice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "support/LocalHttpServer.h"

namespace stellix {
namespace {

struct NoticeCase {
  std::string name;
  std::string notice;
  NoticeOutcome outcome;
  std::string text;
  std::string sponsor;
};

class NoticeRule : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeRule, DecidesAsTheRuleSays) {
  const auto& c = GetParam();
  const NoticeDecision decision = DecideNotice(c.notice, "版本号：20240318");
  EXPECT_EQ(decision.outcome, c.outcome);
  EXPECT_EQ(decision.text, c.text);
  EXPECT_EQ(decision.sponsorAddress, c.sponsor);
}

const std::string kFail = NoticeFailureText();

INSTANTIATE_TEST_SUITE_P(
    Table, NoticeRule,
    ::testing::Values(
        NoticeCase{"SameVersion", "版本号：20240318｜强制｜请更新｜欢迎使用｜http://s/ad.html", NoticeOutcome::Admitted,
                   "欢迎使用", "http://s/ad.html"},
        NoticeCase{"OlderMayEnter", "版本号：20250101｜不更新可使用｜有新版本｜欢迎使用｜https://s/ad",
                   NoticeOutcome::Admitted, "有新版本\r\n\r\n欢迎使用", "https://s/ad"},
        NoticeCase{"OlderBlocked", "版本号：20250101｜必须更新｜请下载新版本｜欢迎使用｜http://s/ad",
                   NoticeOutcome::Blocked, "请下载新版本", ""},
        // The version test is equality: a "newer" caption counts as older too.
        NoticeCase{"NotAnOrdering", "版本号：20000101｜x｜旧｜新｜http://s", NoticeOutcome::Blocked, "旧", ""},
        NoticeCase{"CaseAndSpaceMatter", "版本号：20240318 ｜不更新可使用｜a｜b｜http://s", NoticeOutcome::Admitted,
                   "a\r\n\r\nb", "http://s"},
        NoticeCase{"Empty", "", NoticeOutcome::Failed, kFail, ""},
        NoticeCase{"TwoFields", "版本号：20240318｜不更新可使用", NoticeOutcome::Failed, kFail, ""},
        NoticeCase{"HalfWidthBarIsNoSeparator", "版本号：20240318|a|b|c|d", NoticeOutcome::Failed, kFail, ""},
        // Three or four fields: the missing fields are empty texts.
        NoticeCase{"ThreeFieldsSameVersion", "版本号：20240318｜x｜旧", NoticeOutcome::Admitted, "", ""},
        NoticeCase{"ThreeFieldsOlderMayEnter", "v1｜不更新可使用｜旧", NoticeOutcome::Admitted, "旧\r\n\r\n", ""},
        NoticeCase{"FourFields", "版本号：20240318｜x｜旧｜公告", NoticeOutcome::Admitted, "公告", ""},
        // Only a web page may become the sponsor page.
        NoticeCase{"FileAddressRefused", "版本号：20240318｜x｜y｜公告｜file:///etc/passwd", NoticeOutcome::Admitted,
                   "公告", ""},
        NoticeCase{"ScriptAddressRefused", "版本号：20240318｜x｜y｜公告｜javascript:alert(1)", NoticeOutcome::Admitted,
                   "公告", ""},
        NoticeCase{"UpperCaseScheme", "版本号：20240318｜x｜y｜公告｜HTTP://S/", NoticeOutcome::Admitted, "公告",
                   "HTTP://S/"},
        NoticeCase{"BareScheme", "版本号：20240318｜x｜y｜公告｜http://", NoticeOutcome::Admitted, "公告", ""},
        // Fields after the fifth are ignored; empty fields in between are kept.
        NoticeCase{"SixFields", "版本号：20240318｜｜｜公告｜http://s｜extra", NoticeOutcome::Admitted, "公告",
                   "http://s"}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

TEST(Notice, FailureTextEndsWithTheSupportContact) {
  EXPECT_TRUE(
      kFail.starts_with("服务器连接失败，请重新登陆，如果多次尝试失败，请进入下载网站查看是否有更新，或联系QQ客服："));
  EXPECT_TRUE(kFail.ends_with(kSupportContact));
  // The label names a QQ account, so what follows it is a QQ number.
  const std::string contact = kFail.substr(kFailureTextLead.size());
  EXPECT_GE(contact.size(), 5u);
  EXPECT_LE(contact.size(), 11u);
  EXPECT_EQ(contact.find_first_not_of("0123456789"), std::string::npos) << contact;
  EXPECT_NE(contact[0], '0');
}

std::string Repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(Notice, TheShownTextCutsEndlessLinesAndAnEndlessNotice) {
  const std::string version = "版本号：20240318｜x｜";
  struct Case {
    const char* name;
    std::string notice;
    NoticeOutcome outcome;
    std::string text;
  };
  const Case cases[] = {
      {"LineOfAMillionCharacters", version + "旧｜" + Repeated("公", 1'000'000) + "｜http://s", NoticeOutcome::Admitted,
       Repeated("公", 1000) + "……"},
      {"LineOfExactlyTheLimit", version + "旧｜" + Repeated("告", 1000), NoticeOutcome::Admitted, Repeated("告", 1000)},
      {"LongLineBetweenShortOnes", version + "旧｜a\r\n" + std::string(1001, 'x') + "\r\nb\n", NoticeOutcome::Admitted,
       "a\r\n" + std::string(1000, 'x') + "……\nb\n"},
      {"BlockedMessageOfOneLine", "v0｜y｜" + std::string(5'000'000, 'z') + "｜b", NoticeOutcome::Blocked,
       std::string(1000, 'z') + "……"},
      {"ManyShortLines", version + "旧｜" + Repeated("公告\n", 100'000), NoticeOutcome::Admitted,
       Repeated("公告\n", kNoticeTextBytes / 7) + "……"},
  };
  for (const Case& c : cases) {
    const NoticeDecision decision = DecideNotice(c.notice, "版本号：20240318");
    EXPECT_EQ(decision.outcome, c.outcome) << c.name;
    EXPECT_EQ(decision.text.size(), c.text.size()) << c.name;
    EXPECT_TRUE(decision.text == c.text) << c.name;
    EXPECT_LE(decision.text.size(), kNoticeTextBytes + kNoticeCutMark.size()) << c.name;
  }
}

// A server that takes in a request and never answers it: the whole
// connection ends at one time-out and says so, whichever request hangs.
// Without the shared deadline the notice would get a time-out of its own
// after the visit's had run out.
TEST(ConnectToDataServer, OneTimeOutForTheWholeConnectionNamedInTheFailure) {
  struct Case {
    const char* name;
    bool visitHangs;
    int noticeRequests;  // a visit that used up the deadline leaves no time to ask
  };
  for (const Case c : {Case{"VisitHangs", true, 0}, Case{"NoticeHangs", false, 1}}) {
    test::LocalHttpServer server;
    std::atomic<int> notices = 0;
    server.server().Get("/zt/ip.asp", [&](const httplib::Request&, httplib::Response& response) {
      if (c.visitHangs) server.WaitForRelease(std::chrono::seconds(20));
      response.set_content("ok", "text/plain");
    });
    server.server().Get("/zt/6hbz.txt", [&](const httplib::Request&, httplib::Response& response) {
      ++notices;
      server.WaitForRelease(std::chrono::seconds(20));
      response.set_content("", "text/plain");
    });
    server.Start();
    const NoticeDecision decision = ConnectToDataServer(server.Base(), kVersionCaption, {}, 1);
    EXPECT_EQ(decision.outcome, NoticeOutcome::Failed) << c.name;
    EXPECT_EQ(decision.text, "连接服务器超时（1 秒）\n" + NoticeFailureText()) << c.name;
    EXPECT_EQ(notices.load(), c.noticeRequests) << c.name;
  }
}

// A server that refuses the connection fails at once with the plain
// failure text: no time-out is named where none ran out.
TEST(ConnectToDataServer, ARefusedConnectionIsThePlainFailure) {
  const NoticeDecision decision = ConnectToDataServer("http://127.0.0.1:1", kVersionCaption, {}, 5);
  EXPECT_EQ(decision.outcome, NoticeOutcome::Failed);
  EXPECT_EQ(decision.text, NoticeFailureText());
}

}  // namespace
}  // namespace stellix
