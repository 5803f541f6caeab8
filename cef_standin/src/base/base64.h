// Base64 text and the bytes it stands for, converted by the system.
#ifndef CEF_STANDIN_SRC_BASE_BASE64_H_
#define CEF_STANDIN_SRC_BASE_BASE64_H_

#include <cstdint>
#include <string>
#include <vector>

namespace cef_standin {

// |bytes| as Base64 text without line breaks.
std::string Base64Encode(const std::string& bytes);
// Decodes |text| into |bytes| in one pass: the buffer is sized for the
// longest result, then cut to what was written. False, and |bytes| empty,
// when |text| is no Base64.
bool Base64Decode(const std::string& text, std::vector<uint8_t>& bytes);
// The bytes of |text|, or empty.
std::string Base64Decode(const std::string& text);

}  // namespace cef_standin

#endif  // CEF_STANDIN_SRC_BASE_BASE64_H_
