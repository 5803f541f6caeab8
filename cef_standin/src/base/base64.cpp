#include "base/base64.h"

#include <windows.h>
#include <wincrypt.h>

namespace cef_standin {
namespace {

template <typename Bytes>
bool DecodeInto(const std::string& text, Bytes& bytes) {
    DWORD size = static_cast<DWORD>(text.size() / 4 * 3 + 3);
    bytes.resize(size);
    if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                              reinterpret_cast<BYTE*>(&bytes[0]), &size, nullptr, nullptr)) {
        bytes.clear();
        return false;
    }
    bytes.resize(size);
    return true;
}

}  // namespace

std::string Base64Encode(const std::string& bytes) {
    if (bytes.empty()) return {};
    DWORD size = 0;
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    CryptBinaryToStringA(reinterpret_cast<const BYTE*>(bytes.data()),
                         static_cast<DWORD>(bytes.size()), flags, nullptr, &size);
    std::string out(size, '\0');
    CryptBinaryToStringA(reinterpret_cast<const BYTE*>(bytes.data()),
                         static_cast<DWORD>(bytes.size()), flags, &out[0], &size);
    out.resize(size);
    return out;
}

bool Base64Decode(const std::string& text, std::vector<uint8_t>& bytes) {
    return DecodeInto(text, bytes);
}

std::string Base64Decode(const std::string& text) {
    std::string bytes;
    DecodeInto(text, bytes);
    return bytes;
}

}  // namespace cef_standin
