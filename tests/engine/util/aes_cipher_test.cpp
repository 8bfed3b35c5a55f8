#include "engine/util/aes_cipher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string fromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

template <std::size_t N>
std::array<std::uint8_t, N> arrayFromHex(const std::string& hex) {
  std::string bytes = fromHex(hex);
  std::array<std::uint8_t, N> a{};
  for (std::size_t i = 0; i < N; ++i) a[i] = static_cast<std::uint8_t>(bytes[i]);
  return a;
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt). The vector has no padding, so our padded output
// carries one more block after the four known ones.
TEST(AesCipher, KnownAnswerVector) {
  eng::AesCipher cipher(
      arrayFromHex<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
      arrayFromHex<16>("000102030405060708090a0b0c0d0e0f"));
  std::string plain = fromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  std::string expected = fromHex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  auto enc = cipher.encrypt(plain);
  ASSERT_TRUE(enc.has_value());
  ASSERT_EQ(enc->size(), 80u);
  EXPECT_EQ(enc->substr(0, 64), expected);
  EXPECT_EQ(cipher.decrypt(*enc), plain);
}

TEST(AesCipher, PassphraseRoundTripIsStable) {
  auto a = eng::AesCipher::fromPassphrase("kV7rQm2Zx9Lp");
  auto b = eng::AesCipher::fromPassphrase("kV7rQm2Zx9Lp");
  for (const std::string& plain : {std::string(), std::string("{\"coins\":12}"),
                                   std::string(16, 'a'), std::string(1000, '\0')}) {
    auto enc = a.encrypt(plain);
    ASSERT_TRUE(enc.has_value());
    EXPECT_EQ(enc->size() % 16, 0u);
    EXPECT_GT(enc->size(), plain.size());
    // The same passphrase reads what another cipher object wrote: nothing else is stored.
    EXPECT_EQ(b.encrypt(plain), enc);
    EXPECT_EQ(b.decrypt(*enc), plain);
  }
}

TEST(AesCipher, BadCiphertextGivesNothing) {
  auto cipher = eng::AesCipher::fromPassphrase("kV7rQm2Zx9Lp");
  auto other = eng::AesCipher::fromPassphrase("another-pass");
  std::string good = *cipher.encrypt("{\"highScore\":250}");

  EXPECT_FALSE(cipher.decrypt("").has_value());
  EXPECT_FALSE(cipher.decrypt(good.substr(0, good.size() - 1)).has_value());
  EXPECT_FALSE(cipher.decrypt(good + "x").has_value());

  // A final block that does not end in valid padding.
  std::string tampered = good;
  tampered[tampered.size() - 1] ^= 0x5a;
  EXPECT_FALSE(cipher.decrypt(tampered).has_value());

  // The wrong key shows as wrong padding, never as a silent success with the right text.
  auto wrong = other.decrypt(good);
  EXPECT_TRUE(!wrong.has_value() || *wrong != "{\"highScore\":250}");
}

}  // namespace
