/*
 * Checks the coder against known pairs, lengths around a 384-byte piece and malformed text;
 * decoding gives an optional that is empty on bad input.
 */
#include "engine/util/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(eng::encodeBase64(plain), coded) << plain;
    auto back = eng::decodeBase64(coded);
    ASSERT_TRUE(back.has_value()) << coded;
    EXPECT_EQ(*back, plain);
  }
}

// Inputs around the 384-byte pieces must code exactly as one block would, with no line breaks.
TEST(Base64, LengthsAroundPieceSize) {
  for (std::size_t len : {0u, 1u, 2u, 383u, 384u, 385u, 400u}) {
    std::string bytes(len, '\0');
    // 131 is odd, so the pattern runs through all 256 byte values before it repeats, zero
    // included.
    for (std::size_t i = 0; i < len; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 256);
    std::string coded = eng::encodeBase64(bytes);
    // For 385 bytes this is 387 / 3 * 4 = 516 characters, and with 385 % 3 = 1 the first '=' sits
    // at 514.
    EXPECT_EQ(coded.size(), (len + 2) / 3 * 4) << len;
    EXPECT_EQ(coded.find('\n'), std::string::npos) << len;
    EXPECT_EQ(coded.find('='), len % 3 == 0 ? std::string::npos : coded.size() - (3 - len % 3))
        << len;
    auto back = eng::decodeBase64(coded);
    ASSERT_TRUE(back.has_value()) << len;
    EXPECT_EQ(*back, bytes) << len;
  }
}

TEST(Base64, Pieces384MatchWholeBlock) {
  // 400 bytes: the first 384 give 512 characters without padding, the last 16 add 24 more.
  std::string bytes(400, 'x');
  std::string coded = eng::encodeBase64(bytes);
  EXPECT_EQ(coded.substr(0, 512), eng::encodeBase64(bytes.substr(0, 384)));
  EXPECT_EQ(coded.substr(512), eng::encodeBase64(bytes.substr(384)));
}

TEST(Base64, BadInputGivesNothing) {
  // The length must be a multiple of four, and padding may only end the text, so two joined
  // codings fail too. Whitespace, even a trailing newline, is rejected rather than skipped.
  for (const char* bad : {"Zg=", "Zm9", "Zm9v!", "Zm 9v", "Zm9v\n",
                          "Z===", "====", "Zg==Zg==", "=Zm9", "Zm=v", "Zm9vY\xc3\xa9="}) {
    EXPECT_FALSE(eng::decodeBase64(bad).has_value()) << bad;
  }
}

}  // namespace
