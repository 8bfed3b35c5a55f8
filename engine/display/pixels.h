// Pixels on the CPU: an RGBA8 image (row-major, top row first), and an alpha mask for tracing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace eng {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, R G B A

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// Which pixels of an image are opaque enough to count, for outline tracing.
struct AlphaMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;  // width * height values 0..255

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t at(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
};

// Writes an RGBA image to a PNG file; false when it cannot be written.
bool writePng(const PixelImage& image, const std::filesystem::path& file);
// Reads any image file SDL_image knows into RGBA; empty on failure.
PixelImage readImageFile(const std::filesystem::path& file);

}  // namespace eng
