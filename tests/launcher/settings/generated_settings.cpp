#include "generated_settings.h"

#include <fstream>
#include <random>
#include <sstream>

namespace {

const char kRootEnd[] = "</setting>";
const char kCommentStart[] = "<!--";
const char kCommentEnd[] = "-->";

std::string FixtureText(const char* name) {
    std::ifstream file(std::string(HLVN_SETTINGS_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

std::string SettingXmlWith(const std::string& inside) {
    std::string text = FixtureText("setting_upper.xml");
    const size_t rootEnd = text.rfind(kRootEnd);
    if (rootEnd == std::string::npos) return std::string();
    return text.insert(rootEnd, inside);
}

std::string NestedElements(size_t depth) {
    std::string text;
    text.reserve(depth * 7);
    for (size_t i = 0; i < depth; ++i) text += "<n>";
    for (size_t i = 0; i < depth; ++i) text += "</n>";
    return text;
}

std::string PaddingTo(size_t size) {
    const size_t fixed =
        SettingXmlWith("").size() + sizeof kCommentStart - 1 + sizeof kCommentEnd - 1;
    if (size < fixed) return std::string();
    return kCommentStart + std::string(size - fixed, 'p') + kCommentEnd;
}

std::string RandomBytes(size_t count) {
    std::mt19937 generator(20261213);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
