#include "engine/display/transform_cache.h"

#include <pixman.h>

#include <algorithm>

namespace eng {

TransformedPicture::TransformedPicture(int w, int h, int offX, int offY, bool isOpaque)
    : width(std::max(1, w)),
      height(std::max(1, h)),
      offsetX(offX),
      offsetY(offY),
      opaque(isOpaque),
      pixels(static_cast<std::size_t>(width) * height, 0),
      image(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4)) {}

TransformedPicture::~TransformedPicture() {
  if (image) pixman_image_unref(image);
}

std::size_t TransformCache::KeyHash::operator()(const Key& k) const {
  // Each number mixed in fully (splitmix64's finaliser), so keys that differ in one small
  // field (a turn step) spread over the table.
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  for (std::int64_t v : k) {
    std::uint64_t x = h ^ static_cast<std::uint64_t>(v);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    h = x ^ (x >> 31);
  }
  return static_cast<std::size_t>(h);
}

const TransformedPicture* TransformCache::find(const Key& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  lru_.splice(lru_.begin(), lru_, it->second);
  return it->second->second.get();
}

const TransformedPicture* TransformCache::add(const Key& key,
                                              std::unique_ptr<TransformedPicture> picture) {
  if (auto it = index_.find(key); it != index_.end()) {
    bytes_ -= it->second->second->pixels.size() * 4;
    lru_.erase(it->second);
    index_.erase(it);
  }
  bytes_ += picture->pixels.size() * 4;
  lru_.emplace_front(key, std::move(picture));
  index_[key] = lru_.begin();
  while (bytes_ > budget_ && lru_.size() > 1) {
    Entry& last = lru_.back();
    bytes_ -= last.second->pixels.size() * 4;
    index_.erase(last.first);
    lru_.pop_back();
  }
  return lru_.front().second.get();
}

}  // namespace eng
