// Reader of setting.xml: the encrypted login address and extra block entry.
#pragma once

#include <cstddef>
#include <string>

struct SettingXml {
    std::string loginUrl;
    std::string blockUrl;
};

// Bounds of a file the reader takes. The file an installer writes is a few
// hundred bytes with its elements two deep; anything beyond these bounds is
// damaged, and the parser, which recurses once per nesting level, is not
// handed it.
constexpr size_t kMaxSettingXmlBytes = 64 * 1024;
constexpr size_t kMaxSettingXmlDepth = 32;

// Both fields stay empty when the file cannot be loaded, exceeds the bounds
// above, the element is missing or its text does not decrypt. `path` is in the
// ANSI code page.
SettingXml ReadSettingXml(const std::string& path);

// The same for the file's bytes.
SettingXml ParseSettingXml(const std::string& bytes);
