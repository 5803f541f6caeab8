#include "settings/launch_settings.h"

#include "settings/ini_file.h"
#include "settings/login_url.h"
#include "settings/registry_key.h"
#include "settings/setting_xml.h"
#include "text/text_codec.h"

namespace {

const wchar_t kSiblingUninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vesk2";
constexpr size_t kFileParamTail = 4;

// Everything after the first "_" without the last four characters (the
// installer's extension); empty when fewer than four characters follow.
std::wstring ProcessFileParam(const std::wstring& text) {
    const size_t underscore = text.find(L'_');
    if (underscore == std::wstring::npos) return text;
    const std::wstring rest = text.substr(underscore + 1);
    if (rest.size() < kFileParamTail) return std::wstring();
    return rest.substr(0, rest.size() - kFileParamTail);
}

}  // namespace

std::wstring GetRegistryText(const std::wstring& subKey, const std::wstring& name,
                             const std::wstring& defaultValue) {
    RegistryKey registry;
    registry.SetRoot(HKEY_CURRENT_USER);
    std::wstring text;
    if (registry.ReadBoundedText(subKey, name, KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY,
                                 text) != ERROR_SUCCESS)
        return defaultValue;
    return text;
}

std::wstring GetFileParam() {
    static std::wstring cached;
    if (cached.empty())
        cached = ProcessFileParam(GetRegistryText(kSiblingUninstallKey, L"fileparamvalue", L""));
    return cached;
}

LoginAddress ComposeLoginUrl(const std::wstring& directory) {
    const SettingXml setting = ReadSettingXml(WideToAnsi(directory + L"\\setting.xml"));
    const std::wstring fileParam = GetFileParam();
    IniFile ini;
    const bool iniRead = ini.Load(WideToAnsi(directory + L"\\config.ini"));
    return LoginAddress{
        ComposeLoginUrlText(setting.loginUrl, iniRead ? &ini : nullptr, WideToAnsi(fileParam)),
        setting.blockUrl};
}
