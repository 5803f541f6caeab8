// The bookkeeping of new page targets: pairing with the requests that opened
// them whatever order the engine reports them in, held documents, claims.
#include "browser/new_pages.h"

#include <gtest/gtest.h>

#include <thread>

namespace cef_standin {
namespace {

constexpr char kOpener[] = "opener-target";

bool IsBrowser(const std::string& target) { return target == kOpener; }

WindowOpenRequest Request(const std::string& url) { return {url, "", true}; }

TEST(NewPages, PairsEachPageWithItsOwnRequestInAnyOrder) {
    struct Case {
        const char* name;
        bool requests_first;
        bool reversed_requests;
    };
    const Case cases[] = {
        {"pages before requests", false, false},
        {"requests before pages", true, false},
        {"requests in the other order", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPages pages;
        auto request = [&] {
            pages.Requested(kOpener, Request(c.reversed_requests ? "http://x/b" : "http://x/a"));
            pages.Requested(kOpener, Request(c.reversed_requests ? "http://x/a" : "http://x/b"));
        };
        if (c.requests_first) request();
        pages.Attached("A", "session-a", kOpener, "http://x/a");
        pages.Attached("B", "session-b", kOpener, "http://x/b");
        if (!c.requests_first) {
            EXPECT_TRUE(pages.Pair(IsBrowser).empty()) << "paired before its request came";
            request();
        }
        const auto pairs = pages.Pair(IsBrowser);
        ASSERT_EQ(pairs.size(), 2u);
        for (const auto& pair : pairs) {
            EXPECT_EQ(pair.opener_target, kOpener);
            EXPECT_EQ(pair.request.url, pair.target_id == "A" ? "http://x/a" : "http://x/b");
            EXPECT_EQ(pair.session_id, pair.target_id == "A" ? "session-a" : "session-b");
        }
        // Both requests were used up: a later page waits for its own.
        pages.Attached("C", "session-c", kOpener, "http://x/c");
        EXPECT_TRUE(pages.Pair(IsBrowser).empty());
    }
}

TEST(NewPages, PageWithoutAddressTakesTheOldestRequest) {
    NewPages pages;
    pages.Requested(kOpener, Request("http://x/first"));
    pages.Requested(kOpener, Request("http://x/second"));
    pages.Attached("A", "s", kOpener, "");
    const auto pairs = pages.Pair(IsBrowser);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].request.url, "http://x/first");
}

TEST(NewPages, PageOfNoBrowserIsGivenWithoutOpenerUnlessSomePageAsked) {
    NewPages pages;
    pages.Attached("A", "s", "devtools-page", "http://x/a");
    auto pairs = pages.Pair(IsBrowser);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_TRUE(pairs[0].opener_target.empty());
    EXPECT_EQ(pairs[0].request.url, "http://x/a");

    pages.Requested(kOpener, Request("http://x/b"));
    pages.Attached("B", "s", "", "http://x/b");
    pairs = pages.Pair(IsBrowser);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].opener_target, kOpener);
}

TEST(NewPages, DocumentsAreHeldUntilTheDecision) {
    NewPages pages;
    EXPECT_EQ(pages.OnDocument("unknown", "r0"), NewPages::Document::kGoOn);
    pages.Attached("A", "s", kOpener, "http://x/a");
    pages.Attached("B", "s", kOpener, "http://x/b");
    EXPECT_EQ(pages.OnDocument("A", "r1"), NewPages::Document::kHold);
    EXPECT_EQ(pages.OnDocument("B", "r2"), NewPages::Document::kHold);
    pages.Requested(kOpener, Request("http://x/a"));
    pages.Requested(kOpener, Request("http://x/b"));
    ASSERT_EQ(pages.Pair(IsBrowser).size(), 2u);
    EXPECT_EQ(pages.OnDocument("A", "r3"), NewPages::Document::kHold);
    EXPECT_EQ(pages.Taken("A"), (std::vector<std::string>{"r1", "r3"}));
    EXPECT_EQ(pages.OnDocument("A", "r4"), NewPages::Document::kGoOn);
    EXPECT_EQ(pages.Refused("B"), std::vector<std::string>{"r2"});
    EXPECT_EQ(pages.OnDocument("B", "r5"), NewPages::Document::kFail);
    pages.Detached("B");
    EXPECT_EQ(pages.OnDocument("B", "r6"), NewPages::Document::kGoOn);
}

TEST(NewPages, ClaimWaitsForTheTargetToAttach) {
    NewPages pages;
    std::string session;
    std::vector<std::string> held;
    EXPECT_FALSE(pages.Claim("own", std::chrono::milliseconds(50), session, held));
    std::thread reader([&pages] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pages.Attached("own", "own-session", "", "about:blank");
        pages.OnDocument("own", "r1");
    });
    // The document may come before or after the claim; it is never lost.
    ASSERT_TRUE(pages.Claim("own", std::chrono::seconds(5), session, held));
    reader.join();
    EXPECT_EQ(session, "own-session");
    if (held.empty()) {
        EXPECT_EQ(pages.OnDocument("own", "r2"), NewPages::Document::kGoOn);
    } else {
        EXPECT_EQ(held, std::vector<std::string>{"r1"});
    }
    EXPECT_TRUE(pages.Pair(IsBrowser).empty()) << "a claimed page was paired as a popup";
}

TEST(NewPages, PagesWaitingForAClosedOpenerAreGivenBack) {
    NewPages pages;
    pages.Requested(kOpener, Request("http://x/old"));
    pages.Attached("A", "s", kOpener, "http://x/a");
    pages.Attached("B", "s", "other", "http://x/b");
    const auto orphans = pages.OpenerGone(kOpener);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].target_id, "A");
    EXPECT_TRUE(orphans[0].opener_target.empty());
    // The closed opener's request went with it.
    pages.Attached("C", "s", kOpener, "");
    for (const auto& pair : pages.Pair(IsBrowser)) EXPECT_NE(pair.request.url, "http://x/old");
}

}  // namespace
}  // namespace cef_standin
