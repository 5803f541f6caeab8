// config.ini's text, and the three values the launcher asks of it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "settings/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    IniFile ini;
    ini.Read(in);
    for (const char* key : {"uid", "filename", "token"}) {
        const std::string value = ini.GetValue("vesk2", key, "");
        if (value.find('\n') != std::string::npos) __builtin_trap();
    }
    return 0;
}
