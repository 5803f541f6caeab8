// The C string functions behind CefString: UTF-16 (CEF's own string type on
// Windows), UTF-8 and wide strings, their conversions and user-free strings.
#include <windows.h>

#include <cstring>
#include <cwctype>

#include "include/internal/cef_string_types.h"

namespace {

template <typename Char>
void FreeBuffer(Char* str) {
    delete[] str;
}

// Sets |output| to |src|, copied into a buffer of ours or borrowed.
template <typename Char, typename String>
int SetString(const Char* src, size_t src_len, String* output, int copy) {
    if (!output) return 0;
    if (output->dtor && output->str) output->dtor(output->str);
    output->str = nullptr;
    output->length = 0;
    output->dtor = nullptr;
    if (!src || src_len == 0) return 1;
    if (copy) {
        Char* buffer = new Char[src_len + 1];
        std::memcpy(buffer, src, src_len * sizeof(Char));
        buffer[src_len] = 0;
        output->str = buffer;
        output->dtor = FreeBuffer<Char>;
    } else {
        output->str = const_cast<Char*>(src);
    }
    output->length = src_len;
    return 1;
}

template <typename String>
void ClearString(String* str) {
    if (!str) return;
    if (str->dtor && str->str) str->dtor(str->str);
    str->str = nullptr;
    str->length = 0;
    str->dtor = nullptr;
}

template <typename String>
int CompareStrings(const String* str1, const String* str2) {
    const size_t length1 = str1 ? str1->length : 0;
    const size_t length2 = str2 ? str2->length : 0;
    const size_t common = length1 < length2 ? length1 : length2;
    for (size_t i = 0; i < common; ++i) {
        if (str1->str[i] != str2->str[i]) return str1->str[i] < str2->str[i] ? -1 : 1;
    }
    if (length1 == length2) return 0;
    return length1 < length2 ? -1 : 1;
}

// Converts UTF-8 into a freshly owned UTF-16 buffer (wchar_t and char16 are
// both 16-bit on Windows).
template <typename String, typename Char>
int Utf8ToWide(const char* src, size_t src_len, String* output) {
    ClearString(output);
    if (!output) return 0;
    if (!src || src_len == 0) return 1;
    const int size = MultiByteToWideChar(CP_UTF8, 0, src, static_cast<int>(src_len), nullptr, 0);
    if (size <= 0) return 0;
    Char* buffer = new Char[size + 1];
    MultiByteToWideChar(CP_UTF8, 0, src, static_cast<int>(src_len),
                        reinterpret_cast<wchar_t*>(buffer), size);
    buffer[size] = 0;
    output->str = buffer;
    output->length = static_cast<size_t>(size);
    output->dtor = FreeBuffer<Char>;
    return 1;
}

template <typename Char>
int WideToUtf8(const Char* src, size_t src_len, cef_string_utf8_t* output) {
    ClearString(output);
    if (!output) return 0;
    if (!src || src_len == 0) return 1;
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(src);
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(src_len), nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) return 0;
    char* buffer = new char[size + 1];
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(src_len), buffer, size, nullptr,
                        nullptr);
    buffer[size] = 0;
    output->str = buffer;
    output->length = static_cast<size_t>(size);
    output->dtor = FreeBuffer<char>;
    return 1;
}

// ASCII widens byte by byte.
template <typename String, typename Char>
int AsciiToWide(const char* src, size_t src_len, String* output) {
    ClearString(output);
    if (!output) return 0;
    if (!src || src_len == 0) return 1;
    Char* buffer = new Char[src_len + 1];
    for (size_t i = 0; i < src_len; ++i) buffer[i] = static_cast<unsigned char>(src[i]);
    buffer[src_len] = 0;
    output->str = buffer;
    output->length = src_len;
    output->dtor = FreeBuffer<Char>;
    return 1;
}

template <typename String>
String* AllocUserFree() {
    return new String{};
}

template <typename String>
void FreeUserFree(String* str) {
    if (!str) return;
    ClearString(str);
    delete str;
}

int ChangeCase(const char16* src, size_t src_len, cef_string_utf16_t* output, bool upper) {
    if (!SetString(src, src_len, output, 1)) return 0;
    for (size_t i = 0; i < output->length; ++i) {
        const wint_t c = output->str[i];
        output->str[i] = static_cast<char16>(upper ? std::towupper(c) : std::towlower(c));
    }
    return 1;
}

}  // namespace

int cef_string_wide_set(const wchar_t* src, size_t src_len, cef_string_wide_t* output, int copy) {
    return SetString(src, src_len, output, copy);
}
int cef_string_utf8_set(const char* src, size_t src_len, cef_string_utf8_t* output, int copy) {
    return SetString(src, src_len, output, copy);
}
int cef_string_utf16_set(const char16* src, size_t src_len, cef_string_utf16_t* output, int copy) {
    return SetString(src, src_len, output, copy);
}

void cef_string_wide_clear(cef_string_wide_t* str) { ClearString(str); }
void cef_string_utf8_clear(cef_string_utf8_t* str) { ClearString(str); }
void cef_string_utf16_clear(cef_string_utf16_t* str) { ClearString(str); }

int cef_string_wide_cmp(const cef_string_wide_t* str1, const cef_string_wide_t* str2) {
    return CompareStrings(str1, str2);
}
int cef_string_utf8_cmp(const cef_string_utf8_t* str1, const cef_string_utf8_t* str2) {
    return CompareStrings(str1, str2);
}
int cef_string_utf16_cmp(const cef_string_utf16_t* str1, const cef_string_utf16_t* str2) {
    return CompareStrings(str1, str2);
}

int cef_string_wide_to_utf8(const wchar_t* src, size_t src_len, cef_string_utf8_t* output) {
    return WideToUtf8(src, src_len, output);
}
int cef_string_utf8_to_wide(const char* src, size_t src_len, cef_string_wide_t* output) {
    return Utf8ToWide<cef_string_wide_t, wchar_t>(src, src_len, output);
}
int cef_string_wide_to_utf16(const wchar_t* src, size_t src_len, cef_string_utf16_t* output) {
    return SetString(reinterpret_cast<const char16*>(src), src_len, output, 1);
}
int cef_string_utf16_to_wide(const char16* src, size_t src_len, cef_string_wide_t* output) {
    return SetString(reinterpret_cast<const wchar_t*>(src), src_len, output, 1);
}
int cef_string_utf8_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output) {
    return Utf8ToWide<cef_string_utf16_t, char16>(src, src_len, output);
}
int cef_string_utf16_to_utf8(const char16* src, size_t src_len, cef_string_utf8_t* output) {
    return WideToUtf8(src, src_len, output);
}
int cef_string_ascii_to_wide(const char* src, size_t src_len, cef_string_wide_t* output) {
    return AsciiToWide<cef_string_wide_t, wchar_t>(src, src_len, output);
}
int cef_string_ascii_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output) {
    return AsciiToWide<cef_string_utf16_t, char16>(src, src_len, output);
}

cef_string_userfree_wide_t cef_string_userfree_wide_alloc() {
    return AllocUserFree<cef_string_wide_t>();
}
cef_string_userfree_utf8_t cef_string_userfree_utf8_alloc() {
    return AllocUserFree<cef_string_utf8_t>();
}
cef_string_userfree_utf16_t cef_string_userfree_utf16_alloc() {
    return AllocUserFree<cef_string_utf16_t>();
}
void cef_string_userfree_wide_free(cef_string_userfree_wide_t str) { FreeUserFree(str); }
void cef_string_userfree_utf8_free(cef_string_userfree_utf8_t str) { FreeUserFree(str); }
void cef_string_userfree_utf16_free(cef_string_userfree_utf16_t str) { FreeUserFree(str); }

int cef_string_utf16_to_lower(const char16* src, size_t src_len, cef_string_utf16_t* output) {
    return ChangeCase(src, src_len, output, false);
}
int cef_string_utf16_to_upper(const char16* src, size_t src_len, cef_string_utf16_t* output) {
    return ChangeCase(src, src_len, output, true);
}
