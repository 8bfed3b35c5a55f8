// What an image file holds before it is decoded: its pixel size from the file's header, and the
// limits a picture must keep to for the game to decode it at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace eng {

// The largest picture decoded: a side, and its decoded pixels in bytes. Larger ones (a broken or
// hostile file that claims 65535x65535) are missing pictures.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::size_t kMaxImageBytes = std::size_t{64} << 20;

struct ImageFileSize {
  int width = 0;
  int height = 0;
};

// The size a PNG or JPEG file's header gives, read without decoding any pixel; nothing for
// another format, a file that cannot be read, or a header with no size.
std::optional<ImageFileSize> readImageHeader(const std::filesystem::path& file);

// True when a picture of this size is within the limits. Otherwise false, with one warning line
// for the file the first time it is refused. Safe from any thread.
bool admitImageSize(const std::filesystem::path& file, int width, int height);

}  // namespace eng
