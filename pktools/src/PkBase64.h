#pragma once
// Standard base64 (alphabet A-Z, a-z, 0-9, "+", "/", padding "=") for file attachments.
#include <cstddef>
#include <string>

namespace pk::detail {

std::string Base64Encode(const unsigned char* data, size_t n);
// Decodes a text; characters outside the alphabet (line ends, blanks) are skipped and
// the first "=" ends the data. Never fails: damaged text gives fewer or other bytes.
std::string Base64Decode(const char* text, size_t n);

} // namespace pk::detail
