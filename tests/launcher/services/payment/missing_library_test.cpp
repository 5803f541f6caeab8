// The payment bridge in a folder without "360Lysdk.dll": nothing is bound, the
// start-up step tells the user, orders are still checked but go nowhere.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "message_box_closer.h"
#include "services/ly_sdk_manager.h"
#include "services/payment_steps.h"

namespace {

// The library beside this program, put there for one test.
class LibraryArrivingLater : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        copy = self;
        copy = copy.substr(0, copy.find_last_of(L'\\') + 1) + L"360Lysdk.dll";
    }
    void TearDown() override { DeleteFileW(copy.c_str()); }

    std::wstring copy;
};

// The library is looked for once, when the bridge is made: one that turns up
// later is neither loaded nor called.
TEST_F(LibraryArrivingLater, NothingIsLoaded) {
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(copy.c_str()));
    LySdkManager::Instance();
    ASSERT_TRUE(CopyFileW(PAYMENT_STANDIN_LIBRARY, copy.c_str(), TRUE));
    EXPECT_FALSE(LySdkManager::Instance()->InitSdk());
    EXPECT_EQ(0, LySdkManager::Instance()->SubmitOrder(
                     R"({"order_id":"A1","user_id":"u","product_id":"p","product_name":"n"})"));
    EXPECT_EQ(nullptr, GetModuleHandleW(L"360Lysdk.dll"));
}

TEST(MissingPaymentLibrary, InitAndUnInitFail) {
    EXPECT_FALSE(LySdkManager::Instance()->InitSdk());
    EXPECT_FALSE(LySdkManager::Instance()->UnInitSdk());
}

TEST(MissingPaymentLibrary, StartupShowsTheFailureBox) {
    MessageBoxCloser closer;
    EXPECT_FALSE(RunPaymentStartup());
    ShownMessageBox box = closer.Finish();
    ASSERT_TRUE(box.found);
    EXPECT_EQ(L"资源加载失败", box.text);
}

TEST(MissingPaymentLibrary, OrdersAreCheckedAndDropped) {
    EXPECT_EQ(0, LySdkManager::Instance()->SubmitOrder(
                     R"({"order_id":"A1","user_id":"u","product_id":"p","product_name":"n"})"));
    EXPECT_EQ(-1, LySdkManager::Instance()->SubmitOrder("[]"));
}

}  // namespace
