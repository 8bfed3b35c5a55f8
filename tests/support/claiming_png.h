// PNG files written byte by byte for tests of pictures that lie about themselves: a header
// claiming any size, with or without a little data after it. Header-only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// The CRC a PNG chunk ends with.
inline std::uint32_t pngCrc(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

inline std::string bigEndian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// One chunk: its length, type, data and CRC.
inline std::string pngChunk(const std::string& type, const std::string& data) {
  return bigEndian32(static_cast<std::uint32_t>(data.size())) + type + data +
         bigEndian32(pngCrc(type + data));
}

// The IHDR data of an 8-bit RGBA picture of w x h.
inline std::string pngHeaderData(std::uint32_t w, std::uint32_t h) {
  return bigEndian32(w) + bigEndian32(h) + std::string{8, 6, 0, 0, 0};
}

// A PNG whose header claims w x h, followed by a little compressed data of zeros and its end:
// what a decoder would start filling a w x h picture from.
inline void writeClaimingPng(const std::filesystem::path& file, std::uint32_t w, std::uint32_t h) {
  const std::string idat("\x78\x9c\x63\x60\x18\x05\xa3\x60\x14\x0c\x77\x00\x00\x00\x00\x00", 16);
  std::ofstream(file, std::ios::binary)
      << std::string("\x89PNG\r\n\x1a\n", 8) << pngChunk("IHDR", pngHeaderData(w, h))
      << pngChunk("IDAT", idat) << pngChunk("IEND", "");
}

}  // namespace testing_support
