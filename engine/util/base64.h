// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks), worked through OpenSSL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The base64 text of the bytes. Long inputs are encoded in pieces of 384 bytes; 384 is a
// multiple of 3, so the joined pieces are the base64 of the whole.
std::string encodeBase64(std::string_view bytes);

// The bytes of a base64 text, or nothing when the text has a character outside the alphabet, a
// length that is not a multiple of 4, or "=" anywhere but in the last two places. The empty
// text gives empty bytes.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace eng
