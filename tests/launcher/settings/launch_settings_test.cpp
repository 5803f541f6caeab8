#include "settings/launch_settings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "generated_settings.h"
#include "probe_exit.h"
#include "test_registry.h"
#include "text/text_codec.h"

namespace {

const std::wstring kKey = kTestRegistryKey;
const std::wstring kFixtures = AnsiToWide(HLVN_SETTINGS_FIXTURES);
const wchar_t kFileParam[] = L"fileparamvalue";
const std::string kLogin = "https://127.0.0.1/login?x=1";
const std::string kBlock = "game.example/pay";

struct RegistryTextCase {
    const char* name;
    std::wstring subKey;
    const wchar_t* value;
    std::wstring expected;
};

TEST(GetRegistryText, Cases) {
    DeleteTree(kKey);
    SetRawValue(kKey, L"abc", REG_SZ, L"abc");
    SetRawValue(kKey, L"empty", REG_SZ, L"");
    SetRawValue(kKey, L"nul", REG_SZ, std::wstring(L"ab\0cd", 5));
    SetRawValue(kKey, L"259", REG_SZ, std::wstring(259, L'x'));
    SetRawValue(kKey, L"260", REG_SZ, std::wstring(260, L'x'));
    SetRawValue(kKey, L"260raw", REG_SZ, std::wstring(260, L'x'), false);
    SetDwordValue(kKey, L"dword", 0x00410042);
    const RegistryTextCase cases[] = {
        {"text", kKey, L"abc", L"abc"},
        {"empty text is not the default", kKey, L"empty", L""},
        {"text ends at its first NUL", kKey, L"nul", L"ab"},
        {"259 characters fit", kKey, L"259", std::wstring(259, L'x')},
        {"260 characters are too long", kKey, L"260", L""},
        {"260 characters without terminator", kKey, L"260raw", L""},
        {"type is not examined", kKey, L"dword", L"BA"},
        {"missing value", kKey, L"missing", L"dflt"},
        {"missing key", kKey + L"\\missing", L"abc", L"dflt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetRegistryText(c.subKey, c.value, L"dflt"), c.expected) << c.name;
    DeleteTree(L"Software\\hlvn-tests");
}

TEST(GetFileParam, CachesTheFirstNonEmptyResult) {
    DeleteValue(kSiblingKey, kFileParam);
    EXPECT_EQ(GetFileParam(), L"");
    SetRawValue(kSiblingKey, kFileParam, REG_SZ, L"setup_AB12CD.exe");
    EXPECT_EQ(GetFileParam(), L"AB12CD");
    SetRawValue(kSiblingKey, kFileParam, REG_SZ, L"other_ZZ.exe");
    EXPECT_EQ(GetFileParam(), L"AB12CD");
    DeleteValue(kSiblingKey, kFileParam);
}

// One run of ComposeLoginUrl in a fresh process whose current directory holds
// the given fixtures as setting.xml and config.ini.
struct ComposeCase {
    const char* name;
    std::wstring settingXml;  // path of the file to copy; empty: no setting.xml
    std::wstring configIni;   // path of the file to copy; empty: no config.ini
    std::wstring fileParam;   // empty: no "fileparamvalue"
    std::string url;
    std::string blockEntry;
};

std::wstring ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::string ReadFile(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the probe in `directory`; returns its output or "<failed>".
std::string RunProbe(const std::wstring& directory) {
    const std::wstring output = directory + L"\\out.txt";
    std::wstring command = L"login_url_probe.exe \"" + output + L"\"";
    const std::wstring probe = ExecutableFolder() + L"login_url_probe.exe";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(probe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                        directory.c_str(), &startup, &process))
        return "<failed>";
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::string result =
        exitCode == static_cast<DWORD>(kProbeDone) ? ReadFile(output) : "<failed>";
    DeleteFileW(output.c_str());
    return result;
}

std::wstring Fixture(const wchar_t* name) { return kFixtures + L"/" + name; }

void CopySource(const std::wstring& source, const std::wstring& target) {
    if (source.empty()) return;
    ASSERT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE)) << GetLastError();
}

TEST(ComposeLoginUrl, Cases) {
    wchar_t current[MAX_PATH] = {};
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    const std::wstring root =
        std::wstring(current) + L"\\compose-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr)) << GetLastError();
    // Damaged files an installer may leave, made here rather than kept.
    const std::wstring deepXml = root + L"\\deep.xml";
    const std::wstring garbageIni = root + L"\\garbage.ini";
    ASSERT_TRUE(WriteBytes(WideToAnsi(deepXml), SettingXmlWith(NestedElements(200000))));
    ASSERT_TRUE(WriteBytes(WideToAnsi(garbageIni), RandomBytes(5 << 20)));
    const ComposeCase cases[] = {
        {"vesk2 values are URL-encoded", Fixture(L"setting_upper.xml"),
         Fixture(L"config_values.ini"), L"pkg_Q1.exe", kLogin + "&uid=12+34&suid=a%26b&token=x",
         kBlock},
        {"an empty config.ini wins over the file parameter", Fixture(L"setting_upper.xml"),
         Fixture(L"config_empty.ini"), L"pkg_Q1.exe", kLogin + "&uid=&suid=&token=", kBlock},
        {"file parameter without config.ini", Fixture(L"setting_upper.xml"), L"", L"pkg_Q1.exe",
         kLogin + "?fileparam=UTE=", kBlock},
        {"file parameter without underscore", Fixture(L"setting_upper.xml"), L"", L"AB12CD",
         kLogin + "?fileparam=QUIxMkNE", kBlock},
        {"file parameter of one character", Fixture(L"setting_upper.xml"), L"", L"x_Q.exe",
         kLogin + "?fileparam=UQ==", kBlock},
        {"file parameter in the ANSI code page", Fixture(L"setting_upper.xml"), L"",
         L"setup_\u4E2D\u6587.exe", kLogin + "?fileparam=1tDOxA==", kBlock},
        {"file parameter too short after the underscore", Fixture(L"setting_upper.xml"), L"",
         L"a_b.x", kLogin, kBlock},
        {"file parameter longer than 259 characters", Fixture(L"setting_upper.xml"), L"",
         L"p_" + std::wstring(300, L'q'), kLogin, kBlock},
        {"no config.ini and no file parameter", Fixture(L"setting_upper.xml"), L"", L"", kLogin,
         kBlock},
        {"blanks inside the brackets", Fixture(L"setting_upper.xml"),
         Fixture(L"config_blank_brackets.ini"), L"", kLogin + "&uid=&suid=&token=", kBlock},
        {"CR LF and trailing blanks", Fixture(L"setting_upper.xml"), Fixture(L"config_crlf.ini"),
         L"", kLogin + "&uid=value&suid=f+n&token=t", kBlock},
        {"a bracket in a value starts a section", Fixture(L"setting_upper.xml"),
         Fixture(L"config_bracket_value.ini"), L"", kLogin + "&uid=u&suid=&token=", kBlock},
        {"lower-case ciphertext", Fixture(L"setting_lower.xml"), L"", L"", kLogin, kBlock},
        {"blockUrl before loginUrl", Fixture(L"setting_block_first.xml"), L"", L"", kLogin, ""},
        {"no setting.xml", L"", Fixture(L"config_values.ini"), L"", "&uid=12+34&suid=a%26b&token=x",
         ""},
        {"setting.xml nested 200,000 deep", deepXml, Fixture(L"config_values.ini"), L"",
         "&uid=12+34&suid=a%26b&token=x", ""},
        {"config.ini of 5 MB random bytes", Fixture(L"setting_upper.xml"), garbageIni, L"",
         kLogin + "&uid=&suid=&token=", kBlock},
        {"undecryptable setting.xml", Fixture(L"setting_bad_cipher.xml"), L"", L"pkg_Q1.exe",
         "?fileparam=UTE=", ""},
    };
    for (const auto& c : cases) {
        const std::wstring directory = root + L"\\case";
        ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr)) << c.name;
        CopySource(c.settingXml, directory + L"\\setting.xml");
        CopySource(c.configIni, directory + L"\\config.ini");
        if (c.fileParam.empty())
            DeleteValue(kSiblingKey, kFileParam);
        else
            SetRawValue(kSiblingKey, kFileParam, REG_SZ, c.fileParam);
        EXPECT_EQ(RunProbe(directory), c.url + "\n" + c.blockEntry) << c.name;
        DeleteFileW((directory + L"\\setting.xml").c_str());
        DeleteFileW((directory + L"\\config.ini").c_str());
        RemoveDirectoryW(directory.c_str());
    }
    DeleteValue(kSiblingKey, kFileParam);
    DeleteFileW(deepXml.c_str());
    DeleteFileW(garbageIni.c_str());
    EXPECT_TRUE(RemoveDirectoryW(root.c_str()));
}

}  // namespace
