// setting.xml's bytes: bounds, nesting, XML, hexadecimal and AES decryption.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "settings/setting_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SettingXml setting =
        ParseSettingXml(std::string(reinterpret_cast<const char*>(data), size));
    // Decrypted texts end at their first NUL.
    if (std::strlen(setting.loginUrl.c_str()) != setting.loginUrl.size() ||
        std::strlen(setting.blockUrl.c_str()) != setting.blockUrl.size()) {
        __builtin_trap();
    }
    return 0;
}
