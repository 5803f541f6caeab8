// Main of the test programs that host the browser runtime: the launcher's
// crash handling first, then the process the runtime or the arguments ask
// for, or else the GoogleTest cases with the runtime started around them on a
// profile folder of their own, removed after the runtime's shutdown.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

#include "diagnostics/crash_handler.h"
#include "encoded_text.h"
#include "runtime_test_host.h"

namespace {

// A folder under the temporary folder named after this program and process.
std::wstring ProfileFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring name = program;
    name = name.substr(name.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.rfind(L'.'));
    return std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId());
}

void RemoveFolder(const std::wstring& folder) {
    const std::wstring from = folder + L'\0';
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
}

class RuntimeEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { ASSERT_TRUE(StartTestRuntime(Encode(profile_, CP_UTF8))); }
    void TearDown() override {
        StopTestRuntime();
        RemoveFolder(profile_);
    }

  private:
    const std::wstring profile_ = ProfileFolder();
};

}  // namespace

int main(int argc, char** argv) {
    InstallCrashHandler();
    const int exitCode = RunOtherProcess(argc, argv);
    if (exitCode >= 0) return exitCode;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RuntimeEnvironment());
    return RUN_ALL_TESTS();
}
