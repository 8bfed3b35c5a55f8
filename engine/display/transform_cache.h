// TransformCache: pictures already scaled, mirrored or turned, kept so that a frame only copies
// whole pixels. Bounded by bytes; the least recently drawn go first, but never a copy drawn in
// the frame under way, so a frame that needs more than the budget still draws each copy once.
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

  std::size_t bytes() const { return pixels.size() * 4; }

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

  // Changes the budget; copies beyond it go at the next add.
  void setBudget(std::size_t budgetBytes) { budget_ = budgetBytes; }
  std::size_t budget() const { return budget_; }
  // Starts a new frame: the copies drawn so far may be dropped again.
  void nextFrame();

  // The copy for key, now the most recent and drawn in this frame; null when there is none.
  const TransformedPicture* find(const Key& key);
  // Keeps a new copy, dropping the least recent ones beyond the budget, never one drawn in
  // this frame (the new one included).
  const TransformedPicture* add(const Key& key, std::unique_ptr<TransformedPicture> picture);

  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return index_.size(); }
  // The bytes of the copies drawn in this frame.
  std::size_t frameBytes() const { return frameBytes_; }

 private:
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    std::unique_ptr<TransformedPicture> picture;
    std::uint64_t frame;
  };
  // Marks an entry drawn in this frame.
  void touch(Entry& e);

  std::list<Entry> lru_;  // most recent first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::size_t bytes_ = 0;
  std::size_t frameBytes_ = 0;
  std::size_t budget_;
  std::uint64_t frame_ = 0;
};

}  // namespace eng
