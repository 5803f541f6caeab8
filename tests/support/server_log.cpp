#include "server_log.h"

#include <windows.h>

#include <rapidjson/document.h>

#include <cstdlib>
#include <sstream>

namespace {

// The value of an environment variable, as UTF-16: the log's path is on
// Wine's Z: drive and may hold any character.
std::wstring Variable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

// The log as it is now; the server may be appending to it.
std::string ReadLog() {
    const std::wstring path = Variable(L"HLVN_TEST_SERVER_LOG");
    if (path.empty()) return {};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read) text.append(buffer, read);
    CloseHandle(file);
    return text;
}

const char* Text(const rapidjson::Value& entry, const char* name) {
    const auto member = entry.FindMember(name);
    return member != entry.MemberEnd() && member->value.IsString() ? member->value.GetString() : "";
}

// A line of the log; false for one the server is still writing.
bool Parse(const std::string& line, LoggedRequest& request) {
    rapidjson::Document entry;
    if (entry.Parse(line.c_str()).HasParseError() || !entry.IsObject()) return false;
    request.method = Text(entry, "method");
    request.path = Text(entry, "path");
    request.body = Text(entry, "body");
    const auto headers = entry.FindMember("headers");
    if (headers == entry.MemberEnd() || !headers->value.IsArray()) return true;
    for (const auto& header : headers->value.GetArray()) {
        if (header.IsArray() && header.Size() == 2 && header[0].IsString() && header[1].IsString())
            request.headers.emplace_back(header[0].GetString(), header[1].GetString());
    }
    return true;
}

template <typename Keep>
std::vector<LoggedRequest> RequestsWhere(Keep keep) {
    std::vector<LoggedRequest> requests;
    std::istringstream lines(ReadLog());
    std::string line;
    while (std::getline(lines, line)) {
        LoggedRequest request;
        if (Parse(line, request) && keep(request)) requests.push_back(std::move(request));
    }
    return requests;
}

}  // namespace

std::vector<std::string> LoggedRequest::Header(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& header : headers) {
        if (_stricmp(header.first.c_str(), name.c_str()) == 0) values.push_back(header.second);
    }
    return values;
}

std::string ServerUrl(const std::string& path) {
    const char* server = std::getenv("HLVN_TEST_SERVER");
    return (server ? server : "") + path;
}

std::vector<LoggedRequest> ServerRequests() {
    return RequestsWhere([](const LoggedRequest&) { return true; });
}

std::vector<LoggedRequest> RequestsFor(const std::string& path) {
    return RequestsWhere([&](const LoggedRequest& request) { return request.path == path; });
}

std::vector<LoggedRequest> RequestsContaining(const std::string& fragment) {
    return RequestsWhere([&](const LoggedRequest& request) {
        return request.path.find(fragment) != std::string::npos;
    });
}
