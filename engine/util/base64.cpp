#include "engine/util/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace eng {
namespace {

// Pieces of 384 bytes (encoding) and 384 characters (decoding): both multiples of 3 and 4.
constexpr std::size_t kPiece = 384;

bool isAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::string encodeBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  unsigned char buf[kPiece / 3 * 4 + 1];
  for (std::size_t pos = 0; pos < bytes.size(); pos += kPiece) {
    std::size_t n = std::min(kPiece, bytes.size() - pos);
    int written = EVP_EncodeBlock(buf, reinterpret_cast<const unsigned char*>(bytes.data() + pos),
                                  static_cast<int>(n));
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(written));
  }
  return out;
}

std::optional<std::string> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // OpenSSL's decoder skips blanks and keeps the padding's zero bytes, so the text is checked
  // here and the padding counted by hand.
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=')
    padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!isAlphabet(text[i])) return std::nullopt;
  }

  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned char buf[kPiece / 4 * 3];
  for (std::size_t pos = 0; pos < text.size(); pos += kPiece) {
    std::size_t n = std::min(kPiece, text.size() - pos);
    int written = EVP_DecodeBlock(buf, reinterpret_cast<const unsigned char*>(text.data() + pos),
                                  static_cast<int>(n));
    if (written < 0) return std::nullopt;
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(written));
  }
  out.resize(out.size() - padding);
  return out;
}

}  // namespace eng
