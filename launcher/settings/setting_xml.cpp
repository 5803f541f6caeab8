#include "settings/setting_xml.h"

#include <tinyxml.h>

#include <fstream>

#include "settings/xml_nesting.h"
#include "text/crypto.h"

namespace {

const char kSettingKey[] = "Z7KQ2MWP4RTX8YBN";

// The file's bytes; false when it cannot be opened or holds more than
// maxBytes, of which no more than one byte beyond is read.
bool ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return false;
    bytes.resize(maxBytes + 1);
    file.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes.size() <= maxBytes;
}

// Line ends as the parser's own file loading leaves them: CR LF and a lone CR
// become LF.
std::string WithLineFeeds(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result += text[i];
            continue;
        }
        result += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return result;
}

std::string ElementText(const TiXmlElement* element) {
    const char* text = element->GetText();
    return text ? std::string(text) : std::string();
}

}  // namespace

SettingXml ReadSettingXml(const std::string& path) {
    std::string bytes;
    if (!ReadBoundedFile(path, kMaxSettingXmlBytes, bytes)) return SettingXml();
    return ParseSettingXml(bytes);
}

SettingXml ParseSettingXml(const std::string& bytes) {
    SettingXml result;
    if (bytes.size() > kMaxSettingXmlBytes) return result;
    if (XmlNestingDepth(bytes) > kMaxSettingXmlDepth) return result;
    TiXmlDocument document;
    document.Parse(WithLineFeeds(bytes).c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error()) return result;
    const TiXmlElement* root = document.RootElement();
    if (!root) return result;
    const TiXmlElement* login = root->FirstChildElement("loginUrl");
    if (!login) return result;
    result.loginUrl = AesDecryptHex(kSettingKey, ElementText(login));
    const TiXmlElement* block = login->NextSiblingElement("blockUrl");
    if (block) {
        const std::string text = ElementText(block);
        if (!text.empty()) result.blockUrl = AesDecryptHex(kSettingKey, text);
    }
    return result;
}
