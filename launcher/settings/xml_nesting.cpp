#include "settings/xml_nesting.h"

#include <algorithm>

namespace {

bool StartsWith(const std::string& text, size_t position, const char* prefix) {
    return text.compare(position, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Position just after the first `terminator` at or after `from`; npos if none.
size_t After(const std::string& text, size_t from, const char* terminator) {
    const size_t found = text.find(terminator, from);
    return found == std::string::npos ? found : found + std::char_traits<char>::length(terminator);
}

// Position of the '>' that ends the start tag opened at `from`, passing over
// quoted attribute values; npos if the tag does not end.
size_t StartTagEnd(const std::string& text, size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '>') return i;
        if (c == '"' || c == '\'') {
            i = text.find(c, i + 1);
            if (i == std::string::npos) return i;
        }
    }
    return std::string::npos;
}

}  // namespace

size_t XmlNestingDepth(const std::string& text) {
    const std::string scanned = text.substr(0, text.find('\0'));
    size_t depth = 0;
    size_t deepest = 0;
    size_t position = scanned.find('<');
    while (position != std::string::npos) {
        if (StartsWith(scanned, position, "<!--")) {
            position = After(scanned, position + 4, "-->");
        } else if (StartsWith(scanned, position, "<![CDATA[")) {
            position = After(scanned, position + 9, "]]>");
        } else if (StartsWith(scanned, position, "<?") || StartsWith(scanned, position, "<!")) {
            position = After(scanned, position + 2, ">");
        } else if (StartsWith(scanned, position, "</")) {
            if (depth > 0) --depth;
            position = After(scanned, position + 2, ">");
        } else {
            const size_t end = StartTagEnd(scanned, position + 1);
            // A start tag cut off by the end of the text counts as open.
            if (end == std::string::npos || scanned[end - 1] != '/') {
                ++depth;
                deepest = std::max(deepest, depth);
            }
            position = end == std::string::npos ? end : end + 1;
        }
        if (position != std::string::npos) position = scanned.find('<', position);
    }
    return deepest;
}
