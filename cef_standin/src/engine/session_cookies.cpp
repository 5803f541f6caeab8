#include "engine/session_cookies.h"

#include <windows.h>

#include "base/json_text.h"

namespace cef_standin {
namespace {

constexpr DWORD kTimeoutMs = 3000;

bool WriteWholeFile(const std::wstring& file, const std::string& text) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(handle);
    return ok && written == text.size();
}

bool ReadWholeFile(const std::wstring& file, std::string& text) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(handle, &size) && size.QuadPart < (1 << 24);
    if (ok) {
        text.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = text.empty() ||
             (ReadFile(handle, &text[0], static_cast<DWORD>(text.size()), &read, nullptr) &&
              read == text.size());
    }
    CloseHandle(handle);
    return ok;
}

}  // namespace

std::wstring SessionCookiesFile(const std::wstring& profile) {
    return profile + L"\\Session Cookies.json";
}

bool SaveSessionCookies(DevToolsConnection& connection, const std::wstring& file) {
    const DevToolsMessage answer = connection.Send("Storage.getCookies", "", "", kTimeoutMs);
    if (!answer.ok) return false;
    auto cookies = answer.value().FindMember("cookies");
    if (cookies == answer.value().MemberEnd() || !cookies->value.IsArray()) return false;
    // Written as the parameters of Storage.setCookies. A cookie for one host
    // (its domain without a leading dot) is given back by address, so that
    // it stays a cookie of that host only.
    rapidjson::Document params(rapidjson::kObjectType);
    auto& allocator = params.GetAllocator();
    rapidjson::Value kept(rapidjson::kArrayType);
    for (const auto& cookie : cookies->value.GetArray()) {
        if (!JsonGetBool(cookie, "session")) continue;
        rapidjson::Value entry(rapidjson::kObjectType);
        for (const char* name : {"name", "value", "path", "secure", "httpOnly", "sameSite"}) {
            auto member = cookie.FindMember(name);
            if (member == cookie.MemberEnd()) continue;
            entry.AddMember(rapidjson::StringRef(name), rapidjson::Value(member->value, allocator),
                            allocator);
        }
        const std::string domain = JsonGetString(cookie, "domain");
        if (!domain.empty() && domain[0] == '.') {
            entry.AddMember("domain", rapidjson::Value(domain.c_str(), allocator), allocator);
        } else {
            const std::string url = (JsonGetBool(cookie, "secure") ? "https://" : "http://") +
                                    domain + JsonGetString(cookie, "path");
            entry.AddMember("url", rapidjson::Value(url.c_str(), allocator), allocator);
        }
        kept.PushBack(entry, allocator);
    }
    params.AddMember("cookies", kept, allocator);
    return WriteWholeFile(file, JsonWrite(params));
}

bool RestoreSessionCookies(DevToolsConnection& connection, const std::wstring& file) {
    std::string params;
    if (!ReadWholeFile(file, params)) return false;
    return connection.Send("Storage.setCookies", params, "", kTimeoutMs).ok;
}

}  // namespace cef_standin
