// Requests as the test server receives them from a real browser.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "loaded_page.h"
#include "message_pump.h"
#include "server_log.h"

using testing::ElementsAre;
using testing::SizeIs;

TEST(EngineRequests, EveryRequestCarriesTheIdentification) {
    LoadedPage page("/headers.html");
    ASSERT_TRUE(page.loaded());

    std::string cefVersion;
    for (const char* path :
         {"/headers.html", "/probe/script.js", "/probe/image.png", "/probe/frame.html"}) {
        SCOPED_TRACE(path);
        const auto requests = RequestsFor(path);
        ASSERT_THAT(requests, SizeIs(1));
        const LoggedRequest& request = requests[0];
        EXPECT_THAT(request.Header("User-Agent"), ElementsAre("payment/360pay"));
        EXPECT_THAT(request.Header("payment"), ElementsAre("360pay"));
        EXPECT_THAT(request.Header("version"), ElementsAre(WEBHULL_TEST_VESK2_VERSION));
        const auto cef = request.Header("cefVersion");
        ASSERT_THAT(cef, SizeIs(1));
        EXPECT_TRUE(std::regex_match(cef[0], std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << cef[0];
        if (cefVersion.empty()) {
            cefVersion = cef[0];
        }
        EXPECT_EQ(cef[0], cefVersion);
        const auto language = request.Header("Accept-Language");
        ASSERT_THAT(language, SizeIs(1));
        EXPECT_EQ(language[0].rfind("zh-CN", 0), 0u) << language[0];
    }
}

TEST(EngineRequests, PageIsLaidOutAtScaleFactorOne) {
    LoadedPage page("/headers.html");
    ASSERT_TRUE(page.loaded());
    ASSERT_TRUE(PumpUntil([] { return !RequestsFor("/probe/scale?1").empty(); }, kEngineWaitMs));
}
