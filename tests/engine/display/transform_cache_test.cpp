// The cache of transformed pictures keeps to its byte budget, dropping the least recently drawn,
// but never a copy drawn in the frame under way.
#include "engine/display/transform_cache.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using eng::TransformCache;
using eng::TransformedPicture;

TransformCache::Key key(std::int64_t n) {
  return TransformCache::Key{1, n, 0, 0, 0, 0, 0, 0, 0, 0};
}

// A 16x16 copy: 1 KiB of pixels.
std::unique_ptr<TransformedPicture> picture() {
  return std::make_unique<TransformedPicture>(16, 16, 0, 0, false);
}

TEST(TransformCache, KeepsToItsBudgetDroppingTheLeastRecentlyDrawn) {
  TransformCache cache(3 * 1024);
  cache.add(key(1), picture());
  cache.add(key(2), picture());
  cache.add(key(3), picture());
  EXPECT_EQ(cache.bytes(), 3u * 1024);
  // Drawing 1 again in a later frame makes 2 the oldest, so the fourth copy pushes out 2.
  cache.nextFrame();
  ASSERT_NE(cache.find(key(1)), nullptr);
  cache.add(key(4), picture());
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.bytes(), 3u * 1024);
  EXPECT_EQ(cache.find(key(2)), nullptr);
  for (int k : {1, 3, 4}) EXPECT_NE(cache.find(key(k)), nullptr) << k;
}

TEST(TransformCache, ANewCopyLargerThanTheBudgetStaysUntilTheNext) {
  TransformCache cache(512);
  const TransformedPicture* big = cache.add(key(1), picture());
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(cache.find(key(1)), big);
  cache.nextFrame();
  cache.add(key(2), picture());
  EXPECT_EQ(cache.find(key(1)), nullptr);
  EXPECT_EQ(cache.size(), 1u);
}

TEST(TransformCache, ReplacingAKeyCountsItsBytesOnce) {
  TransformCache cache(8 * 1024);
  cache.add(key(1), picture());
  const TransformedPicture* again =
      cache.add(key(1), std::make_unique<TransformedPicture>(32, 16, 2, 3, true));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.bytes(), 2u * 1024);
  EXPECT_EQ(cache.find(key(1)), again);
  EXPECT_EQ(again->offsetX, 2);
  EXPECT_TRUE(again->opaque);
}

TEST(TransformCache, AFrameKeepsEveryCopyItDrewEvenPastTheBudget) {
  TransformCache cache(2 * 1024);
  cache.add(key(1), picture());
  cache.add(key(2), picture());
  cache.nextFrame();
  // This frame draws 2 again and makes two more: 1 (last drawn a frame ago) goes, the three of
  // this frame stay though they are over the budget.
  ASSERT_NE(cache.find(key(2)), nullptr);
  cache.add(key(3), picture());
  cache.add(key(4), picture());
  EXPECT_EQ(cache.find(key(1)), nullptr);
  for (int k : {2, 3, 4}) EXPECT_NE(cache.find(key(k)), nullptr) << k;
  EXPECT_EQ(cache.frameBytes(), 3u * 1024);
  // The next frame's first copy brings the cache back within its budget.
  cache.nextFrame();
  EXPECT_EQ(cache.frameBytes(), 0u);
  cache.add(key(5), picture());
  EXPECT_EQ(cache.bytes(), 2u * 1024);
  EXPECT_NE(cache.find(key(4)), nullptr);
  EXPECT_NE(cache.find(key(5)), nullptr);
}

}  // namespace
