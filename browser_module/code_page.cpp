#include "code_page.h"

std::string WideToCodePageText(UINT codePage, const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    const int wideLength = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), wideLength,
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::string();
    }
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), wideLength, result.data(),
                        size, nullptr, nullptr);
    return result;
}

std::string WideToAnsiText(const std::wstring& text) { return WideToCodePageText(CP_ACP, text); }
