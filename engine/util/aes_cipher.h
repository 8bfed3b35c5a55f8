// AES-256-CBC with PKCS#7 padding through OpenSSL's EVP interface.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class AesCipher {
 public:
  using Key = std::array<std::uint8_t, 32>;
  using Iv = std::array<std::uint8_t, 16>;

  AesCipher(const Key& key, const Iv& iv) : key_(key), iv_(iv) {}

  // The cipher whose key and initialisation vector come from the passphrase alone (PBKDF2 with
  // HMAC-SHA256 over a fixed salt), so the same passphrase reads every file it wrote. Costs a
  // few milliseconds: make it once and keep it. Should the derivation itself fail, the cipher
  // refuses to encrypt or decrypt anything rather than work with a key of zeros.
  static AesCipher fromPassphrase(std::string_view passphrase);

  // The ciphertext of the bytes: a whole number of 16-byte blocks, at least one. Nothing only
  // when OpenSSL itself fails.
  std::optional<std::string> encrypt(std::string_view plain) const;

  // The plain bytes, or nothing for a ciphertext that is empty, not a whole number of blocks,
  // or whose padding is wrong (a wrong key mostly shows as wrong padding).
  std::optional<std::string> decrypt(std::string_view cipher) const;

 private:
  Key key_;
  Iv iv_;
  bool usable_ = true;
};

}  // namespace eng
