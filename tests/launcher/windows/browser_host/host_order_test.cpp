// Orders reaching browser host windows: the host becomes the order host, the
// payment library gets the order and the answer comes back to the host of the
// latest order, never to a closed one. Each case runs for both sources of an
// order: the browser module's message, posted to the host as the module posts
// it, and a page in the host calling window.external, through the module and
// the runtime, which also hears the answer.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "allocation_tracker.h"
#include "encoded_text.h"
#include "host_fixtures.h"
#include "message_pump.h"
#include "server_log.h"
#include "standin_log.h"
#include "web_messages.h"

namespace {

// Every wait of these tests ends well before this, unless the host fails.
constexpr DWORD kTimeoutMs = 60000;
const std::wstring kResultText = L"支付成功 code=0";

std::string OrderId(char tag) { return std::string("order-") + tag; }

// A host for owner, tagged, that orders OrderId(tag) as the browser module
// would pass the page's order on: JSON in the ANSI code page.
CountedHost* PostedOrder(const TestOwner& owner, char tag) {
    CountedHost* host = CreateHost(owner, tag);
    const std::wstring id(1, static_cast<wchar_t>(tag));
    const std::wstring order = LR"({"order_id":"order-)" + id +
                               LR"(","money":6,"time":123,"user_id":"u","product_id":"p",)"
                               LR"("product_name":"钻石礼包"})";
    PostMessageW(host->GetHWND(), WM_WEB_ORDER_REQUEST, NewWatchedPayload(Encode(order, 936)), 0);
    return host;
}

// A host for owner, tagged, whose page orders OrderId(tag) once loaded and
// reports each answer it receives to the server as /result?host=<tag>.
CountedHost* PageOrder(const TestOwner& owner, char tag) {
    return OpenHost(owner, ServerUrl("/order.html?host=") + tag, tag);
}

struct OrderSource {
    const char* name;
    CountedHost* (*order)(const TestOwner& owner, char tag);
    // Whether the order comes from a page, which reports its answers.
    bool fromPage;
    // Longer than the source takes to place a second order, or to close the
    // host: an answer that late comes after either.
    DWORD lateAnswerMs;
};

const OrderSource kSources[] = {
    {"posted", &PostedOrder, false, 300},
    {"page", &PageOrder, true, 5000},
};

bool Paid(const StandinLog& log, const std::string& orderId) {
    auto records = log.Records();
    return std::any_of(records.begin(), records.end(), [&](const LoggedRecord& record) {
        return record.kind == "pay" && record.fields.at("order_id") == orderId;
    });
}

class HostOrders : public ::testing::Test {
  protected:
    void TearDown() override {
        first.Destroy();
        second.Destroy();
        EXPECT_TRUE(PumpUntil([] { return CountedHost::Live() == 0; }, 10000));
        EXPECT_EQ(0, WatchedBlocks());
    }

    // Order results the hosts were given in this test.
    std::vector<std::pair<char, std::wstring>> NewResults() const {
        const auto& all = CountedHost::Results();
        return {all.begin() + resultsBefore, all.end()};
    }
    // Answers the pages reported in this test.
    std::vector<LoggedRequest> PageResults() const {
        const std::vector<LoggedRequest> all = RequestsContaining("/result?host=");
        return {all.begin() + pageResultsBefore, all.end()};
    }
    bool WaitForPaid(const std::string& orderId) {
        return PumpUntil([&] { return Paid(log, orderId); }, kTimeoutMs);
    }
    bool WaitForResults(size_t count) {
        return PumpUntil([&] { return NewResults().size() == count; }, kTimeoutMs);
    }
    bool WaitForPageResults(size_t count) {
        return PumpUntil([&] { return PageResults().size() == count; }, kTimeoutMs);
    }

    StandinLog log;
    ScopedVariable ownThread{L"LYSDK_STANDIN_CALLBACK_THREAD", L"own"};
    ScopedVariable resultText{L"LYSDK_STANDIN_RESULT_TEXT", kResultText};
    size_t resultsBefore = CountedHost::Results().size();
    size_t pageResultsBefore = RequestsContaining("/result?host=").size();
    TestOwner first;
    TestOwner second;
};

class HostOrdersFrom : public HostOrders, public ::testing::WithParamInterface<OrderSource> {
  protected:
    // A host for owner, tagged, whose order the payment library has taken and
    // answers late (lateAnswerMs); null when the order was not taken.
    CountedHost* OrderAnsweredLate(const TestOwner& owner, char tag) {
        const OrderSource& source = GetParam();
        ScopedVariable delay(L"LYSDK_STANDIN_DELAY_MS", std::to_wstring(source.lateAnswerMs));
        CountedHost* host = source.order(owner, tag);
        return WaitForPaid(OrderId(tag)) ? host : nullptr;
    }
};

TEST_P(HostOrdersFrom, OrderingHostReceivesTheAnswer) {
    const OrderSource& source = GetParam();
    CountedHost* host = source.order(first, 'A');
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(std::make_pair('A', kResultText), NewResults()[0]);
    if (source.fromPage) {
        ASSERT_TRUE(WaitForPageResults(1));
        EXPECT_EQ("/result?host=A", PageResults()[0].path);
        EXPECT_EQ("支付成功 code=0", PageResults()[0].body);
    }
    auto records = log.Records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("order-A", records[0].fields["order_id"]);
    EXPECT_EQ("6", records[0].fields["money"]);
    EXPECT_EQ("123", records[0].fields["time"]);
    EXPECT_EQ("钻石礼包", records[0].fields["product_name"]);
    for (const HostMessageWindow::Message& message : first.received()) {
        EXPECT_EQ(WM_WEB_PAGE_SHOWN, message.id) << "the order stays with the host";
    }
    host->CloseHost();
}

TEST_P(HostOrdersFrom, EveryResultGoesToTheHostOfTheLatestOrder) {
    const OrderSource& source = GetParam();
    // The first order's answer comes late, once the second host has ordered.
    CountedHost* early = OrderAnsweredLate(first, 'A');
    ASSERT_TRUE(early);
    CountedHost* late = source.order(second, 'B');
    ASSERT_TRUE(WaitForPaid(OrderId('B')));
    ASSERT_TRUE(WaitForResults(2));
    for (const auto& result : NewResults()) EXPECT_EQ('B', result.first);
    if (source.fromPage) {
        ASSERT_TRUE(WaitForPageResults(2));
        for (const LoggedRequest& result : PageResults()) EXPECT_EQ("/result?host=B", result.path);
    }
    early->CloseHost();
    late->CloseHost();
}

TEST_P(HostOrdersFrom, ClosedOrderHostIsForgotten) {
    const OrderSource& source = GetParam();
    CountedHost* closing = OrderAnsweredLate(first, 'A');
    ASSERT_TRUE(closing);
    closing->CloseHost();
    ASSERT_TRUE(PumpUntil([] { return CountedHost::Live() == 0; }, 10000));
    // The answer to the closed host's order arrives while no host has ordered.
    PumpFor(source.lateAnswerMs + 1000);
    EXPECT_TRUE(NewResults().empty());

    CountedHost* next = source.order(second, 'B');
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ('B', NewResults()[0].first);
    if (source.fromPage) {
        ASSERT_TRUE(WaitForPageResults(1));
        EXPECT_EQ("/result?host=B", PageResults()[0].path);
        PumpFor(500);
        EXPECT_EQ(1u, PageResults().size());
    }
    next->CloseHost();
}

INSTANTIATE_TEST_SUITE_P(Sources, HostOrdersFrom, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostOrders, RequestWithoutTextIsIgnored) {
    CountedHost* host = CreateHost(first, 'A');
    PostMessageW(host->GetHWND(), WM_WEB_ORDER_REQUEST, 0, 0);
    PostMessageW(host->GetHWND(), WM_APP, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return first.Count(WM_APP) == 1; }, 10000));
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(1u, first.received().size());
    host->CloseHost();
}

TEST_F(HostOrders, TextsThatAreNoOrdersAreRefusedAndTheHostGoesOn) {
    CountedHost* host = OpenHost(first, ServerUrl("/order.html?host=F&hostile=1"), 'F');
    ASSERT_TRUE(WaitForPageResults(1));
    EXPECT_EQ("/result?host=F", PageResults()[0].path);
    auto records = log.Records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("order-F", records[0].fields["order_id"]);
    host->CloseHost();
}

// A user name of lookalikes of JSON syntax reaches the library as itself,
// each character the ANSI code page cannot hold as its replacement character,
// and cannot add members to the order.
TEST_F(HostOrders, LookalikesInAnOrderStayText) {
    const struct {
        UINT codePage;
        const char* userId;
    } cases[] = {
        {936, "a＂,＂money＂:1,＂x＂:＂??＼"},
        {1252, "a?,?money?:1,?x?:?¥??"},
    };
    const auto expected = std::find_if(std::begin(cases), std::end(cases),
                                       [](const auto& c) { return c.codePage == GetACP(); });
    ASSERT_NE(std::end(cases), expected) << "code page " << GetACP();
    CountedHost* host = OpenHost(first, ServerUrl("/order.html?host=G&lookalike=1"), 'G');
    ASSERT_TRUE(WaitForPageResults(1));
    auto records = log.Records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("order-G", records[0].fields["order_id"]);
    EXPECT_EQ("600", records[0].fields["money"]);
    EXPECT_EQ(expected->userId, records[0].fields["user_id"]);
    host->CloseHost();
}

}  // namespace
