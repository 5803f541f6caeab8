// The login address from an address, config.ini's text and a file parameter,
// split from the input at its first two NUL bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "settings/ini_file.h"
#include "settings/login_url.h"

namespace {

// Characters that must never reach the address's query unencoded.
bool IsUnsafeInQuery(char c) {
    return c == ' ' || c == '&' || c == '#' || c == '\0' || c == '\r' || c == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    const size_t second = first == std::string::npos ? first : input.find('\0', first + 1);
    const std::string loginUrl = input.substr(0, first);
    const std::string iniText =
        first == std::string::npos ? std::string() : input.substr(first + 1, second - first - 1);
    const std::string fileParam =
        second == std::string::npos ? std::string() : input.substr(second + 1);

    std::istringstream in(iniText);
    IniFile ini;
    ini.Read(in);
    for (const IniFile* read :
         {static_cast<const IniFile*>(&ini), static_cast<const IniFile*>(nullptr)}) {
        const std::string url = ComposeLoginUrlText(loginUrl, read, fileParam);
        if (url.compare(0, loginUrl.size(), loginUrl) != 0) __builtin_trap();
        for (size_t i = loginUrl.size(); i < url.size(); ++i) {
            const bool separator = read && url[i] == '&';
            if (IsUnsafeInQuery(url[i]) && !separator) __builtin_trap();
        }
    }
    return 0;
}
