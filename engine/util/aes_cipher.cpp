/*
 * Encrypts and decrypts whole strings in memory with AES-256-CBC. Both public directions check
 * usable_ and then go through one helper, which makes a fresh OpenSSL context per call, so calls
 * share only the key and vector. Failures come back as an empty optional.
 */
#include "engine/util/aes_cipher.h"

#include <openssl/evp.h>

#include <memory>

namespace eng {
namespace {

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

constexpr std::size_t kBlock = 16;

// Both directions share this: one pass through EVP with padding on.
std::optional<std::string> run(bool encrypting, const AesCipher::Key& key, const AesCipher::Iv& iv,
                               std::string_view in) {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                        encrypting ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes in give 32 out, within the
  // 36 reserved.
  std::string out(in.size() + kBlock, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int n1 = 0;
  int n2 = 0;
  if (EVP_CipherUpdate(ctx.get(), dst, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1) {
    return std::nullopt;
  }
  // Final writes the last block after the n1 bytes already there; when decrypting, it is also
  // where wrong padding is detected.
  if (EVP_CipherFinal_ex(ctx.get(), dst + n1, &n2) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(n1 + n2));
  return out;
}

}  // namespace

AesCipher AesCipher::fromPassphrase(std::string_view passphrase) {
  // The record files hold nothing but ciphertext, so there is no per-file salt or vector to
  // store: both are derived from the passphrase and a salt of the game's own.
  static constexpr std::string_view kSalt = "zuno-records-v1";
  // Changing the salt or this count changes the derived key, and files written before can no
  // longer be read.
  static constexpr int kIterations = 4096;
  std::array<std::uint8_t, 48> derived{};
  const bool derivedOk =
      PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()),
                        reinterpret_cast<const unsigned char*>(kSalt.data()),
                        static_cast<int>(kSalt.size()), kIterations, EVP_sha256(),
                        static_cast<int>(derived.size()), derived.data()) == 1;
  Key key{};
  Iv iv{};
  // The 48 derived bytes split into 32 for the key and 16 for the vector.
  std::copy(derived.begin(), derived.begin() + 32, key.begin());
  std::copy(derived.begin() + 32, derived.end(), iv.begin());
  AesCipher cipher(key, iv);
  // The constructor leaves usable_ true, so a failed derivation must be recorded here.
  cipher.usable_ = derivedOk;
  return cipher;
}

std::optional<std::string> AesCipher::encrypt(std::string_view plain) const {
  if (!usable_) return std::nullopt;
  return run(true, key_, iv_, plain);
}

std::optional<std::string> AesCipher::decrypt(std::string_view cipher) const {
  if (!usable_ || cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
  return run(false, key_, iv_, cipher);
}

}  // namespace eng
