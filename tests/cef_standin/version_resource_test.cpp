// The runtime's version resource against the distribution's cef_version.h,
// from which CEF builds its own libcef.dll's: the browser module reports the
// file version to every site it loads.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_version.h"

namespace {

std::wstring RuntimePath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"libcef.dll";
}

}  // namespace

TEST(RuntimeVersion, IsTheDistributionsVersion) {
    const std::wstring path = RuntimePath();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_NE(size, 0u) << "no version resource";
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const struct {
        const char* name;
        DWORD most;
        DWORD least;
    } numbers[] = {
        {"file version", fixed->dwFileVersionMS, fixed->dwFileVersionLS},
        {"product version", fixed->dwProductVersionMS, fixed->dwProductVersionLS},
    };
    for (const auto& number : numbers) {
        SCOPED_TRACE(number.name);
        EXPECT_EQ(HIWORD(number.most), CEF_VERSION_MAJOR);
        EXPECT_EQ(LOWORD(number.most), CEF_VERSION_MINOR);
        EXPECT_EQ(HIWORD(number.least), CEF_VERSION_PATCH);
        EXPECT_EQ(LOWORD(number.least), 0);
    }

    for (const wchar_t* name : {L"FileVersion", L"ProductVersion"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        wchar_t* text = nullptr;
        ASSERT_TRUE(
            VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &length));
        EXPECT_EQ(std::wstring(text), std::wstring(L"" CEF_VERSION));
    }
}
