#pragma once
// Standard base64 (RFC 4648, with padding): binary bytes as plain text for stores and files
// that take text.

#include <optional>
#include <string>
#include <string_view>

namespace tw {

std::string base64Encode(std::string_view bytes);
// Null for anything that is not well-formed base64 (wrong length, stray characters, bad padding).
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace tw
