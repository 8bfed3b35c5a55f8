// TransformCache: pictures already scaled, mirrored or turned, kept so that a frame only copies
// whole pixels. Bounded by bytes; the least recently drawn go first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace eng {

// A transformed copy: its pixels (premultiplied ARGB) and where its top-left pixel lies from
// the point the picture is placed at.
struct TransformedPicture {
  TransformedPicture(int width, int height, int offsetX, int offsetY, bool opaque);
  ~TransformedPicture();
  TransformedPicture(const TransformedPicture&) = delete;
  TransformedPicture& operator=(const TransformedPicture&) = delete;

  int width, height;
  int offsetX, offsetY;
  bool opaque;
  std::vector<std::uint32_t> pixels;
  pixman_image_t* image;
};

class TransformCache {
 public:
  // What a copy is made from and how: the picture, its rectangle and the transform's numbers,
  // already rounded to the steps the cache keeps.
  using Key = std::array<std::int64_t, 10>;

  explicit TransformCache(std::size_t budgetBytes) : budget_(budgetBytes) {}
  TransformCache(const TransformCache&) = delete;
  TransformCache& operator=(const TransformCache&) = delete;

  // The copy for key, now the most recent; null when there is none.
  const TransformedPicture* find(const Key& key);
  // Keeps a new copy, dropping the least recent ones beyond the budget (never the new one).
  const TransformedPicture* add(const Key& key, std::unique_ptr<TransformedPicture> picture);

  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return index_.size(); }

 private:
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  using Entry = std::pair<Key, std::unique_ptr<TransformedPicture>>;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::size_t bytes_ = 0;
  std::size_t budget_;
};

}  // namespace eng
