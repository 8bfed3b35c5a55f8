#include "engine/display/image_file.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

namespace eng {
namespace {

std::uint32_t bigEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

// A size as the header gives it, when it is one a picture can have.
std::optional<ImageFileSize> sizeOf(std::uint32_t w, std::uint32_t h) {
  constexpr std::uint32_t kIntMax = 0x7fffffff;
  if (w == 0 || h == 0 || w > kIntMax || h > kIntMax) return std::nullopt;
  return ImageFileSize{static_cast<int>(w), static_cast<int>(h)};
}

// A PNG: the signature, then the IHDR chunk, whose first eight bytes are width and height.
std::optional<ImageFileSize> pngSize(std::istream& in) {
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  if (std::string(head.begin() + 12, head.begin() + 16) != "IHDR") return std::nullopt;
  return sizeOf(bigEndian(&head[16], 4), bigEndian(&head[20], 4));
}

// A JPEG: markers after the start of image, each segment skipped by its length, up to the
// start of frame that gives height and width.
std::optional<ImageFileSize> jpegSize(std::istream& in) {
  in.seekg(2);
  for (;;) {
    int c = in.get();
    if (c != 0xFF) return std::nullopt;
    int marker = in.get();
    while (marker == 0xFF) marker = in.get();  // fill bytes
    if (marker == EOF || marker == 0xD9 || marker == 0xDA) return std::nullopt;
    // Markers that stand alone, with no segment.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    unsigned char len[2];
    if (!in.read(reinterpret_cast<char*>(len), 2)) return std::nullopt;
    const std::uint32_t length = bigEndian(len, 2);
    if (length < 2) return std::nullopt;
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      unsigned char frame[5];
      if (length < 7 || !in.read(reinterpret_cast<char*>(frame), 5)) return std::nullopt;
      return sizeOf(bigEndian(&frame[3], 2), bigEndian(&frame[1], 2));
    }
    in.seekg(length - 2, std::ios::cur);
    if (!in) return std::nullopt;
  }
}

}  // namespace

std::optional<ImageFileSize> readImageHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char magic[8] = {};
  if (!in.read(reinterpret_cast<char*>(magic), 8)) return std::nullopt;
  in.seekg(0);
  static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::equal(std::begin(kPng), std::end(kPng), magic)) return pngSize(in);
  if (magic[0] == 0xFF && magic[1] == 0xD8) return jpegSize(in);
  return std::nullopt;
}

bool admitImageSize(const std::filesystem::path& file, int width, int height) {
  const bool fits =
      width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 <= kMaxImageBytes;
  if (fits) return true;
  static std::mutex mutex;
  static std::set<std::string> warned;
  std::lock_guard lock(mutex);
  if (warned.insert(file.string()).second) {
    std::fprintf(stderr,
                 "warning: picture '%s' is %dx%d, larger than the %d a side or %zu MB a picture "
                 "may take; it is not drawn\n",
                 file.string().c_str(), width, height, kMaxImageSide, kMaxImageBytes >> 20);
  }
  return false;
}

}  // namespace eng
