/*
 * Keeps ready-made pictures in a recency list with a hash index into it, and counts their bytes in
 * total and for the current frame. A caller asks find first and hands a missing copy to add;
 * nextFrame then makes the copies already drawn evictable again. Returned pointers stay owned by
 * the cache and last until their entry is evicted or replaced by an add with the same key.
 */
#include "engine/display/transform_cache.h"

#include <pixman.h>

#include <algorithm>

namespace eng {

// Relies on the declaration order of the members: pixels is sized from the clamped width and
// height, and image wraps pixels.data() without owning it, so pixels must never be resized. A 0 by
// 5 request becomes 1 by 5, with rows of 4 bytes.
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

void TransformCache::nextFrame() {
  ++frame_;
  frameBytes_ = 0;
}

void TransformCache::touch(Entry& e) {
  if (e.frame == frame_) return;
  e.frame = frame_;
  frameBytes_ += e.picture->bytes();
}

const TransformedPicture* TransformCache::find(const Key& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing relinks the node without moving it, so the iterator held in index_ stays valid.
  lru_.splice(lru_.begin(), lru_, it->second);
  touch(*it->second);
  return it->second->picture.get();
}

const TransformedPicture* TransformCache::add(const Key& key,
                                              std::unique_ptr<TransformedPicture> picture) {
  if (auto it = index_.find(key); it != index_.end()) {
    bytes_ -= it->second->picture->bytes();
    if (it->second->frame == frame_) frameBytes_ -= it->second->picture->bytes();
    lru_.erase(it->second);
    index_.erase(it);
  }
  bytes_ += picture->bytes();
  // The frame before this one marks the entry as not yet drawn, so touch counts its bytes; at
  // frame 0 the value wraps, which still differs from frame_.
  lru_.push_front(Entry{key, std::move(picture), frame_ - 1});
  touch(lru_.front());
  index_[key] = lru_.begin();
  // The least recent are at the back; once the back was drawn in this frame, all were.
  while (bytes_ > budget_ && lru_.back().frame != frame_) {
    Entry& last = lru_.back();
    bytes_ -= last.picture->bytes();
    index_.erase(last.key);
    lru_.pop_back();
  }
  return lru_.front().picture.get();
}

}  // namespace eng
