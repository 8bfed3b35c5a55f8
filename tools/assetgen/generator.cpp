/*
 * Turns the manifest into files on disk. generateAll shares the entries among worker threads, each
 * calling writeAsset, which picks the painter, sound maker or JSON list by the asset's kind. Once
 * the threads have joined it sorts the failures and then deletes files the manifest does not name.
 */
#include "tools/assetgen/generator.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "engine/display/pixels.h"
#include "tools/assetgen/emitters.h"
#include "tools/assetgen/images.h"
#include "tools/assetgen/skeletons.h"
#include "tools/assetgen/sounds.h"

namespace assetgen {

namespace {

bool writeBytes(const std::filesystem::path& file, const void* data, std::size_t size) {
  std::error_code ec;
  // The error is not looked at here: without the folder the open below fails, and the function
  // returns false.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

bool writeText(const std::filesystem::path& file, const std::string& text) {
  return writeBytes(file, text.data(), text.size());
}

}  // namespace

bool writeAsset(const Asset& asset, const std::filesystem::path& root) {
  const std::filesystem::path file = root / asset.path;
  switch (asset.kind) {
    case AssetKind::Image:
    case AssetKind::Sheet:
      return eng::writePng(paintImage(asset), file);
    case AssetKind::Sound: {
      std::vector<std::uint8_t> bytes = makeSound(asset.path);
      return writeBytes(file, bytes.data(), bytes.size());
    }
    case AssetKind::Skeleton:
      for (const Rig& rig : rigs()) {
        if (rig.path == asset.path) return writeText(file, rig.json.dump(1));
      }
      // A manifest path that no rig carries counts as a failed write, so generateAll reports it.
      return false;
    case AssetKind::Emitter:
      for (const EmitterFile& e : emitterFiles()) {
        if (e.path == asset.path) return writeText(file, e.json.dump(1));
      }
      return false;
  }
  return false;
}

std::vector<std::string> generateAll(const std::filesystem::path& root) {
  const std::vector<Asset>& all = assetManifest();
  // Painting is the slow part; the entries are independent, so they are shared among threads.
  // Each file's content depends only on its path, so the output is the same however they run.
  std::atomic<std::size_t> next{0};
  // Guards failed, the one container the workers change.
  std::mutex failedMutex;
  std::vector<std::string> failed;
  // hardware_concurrency may answer 0 when it does not know, so at least one thread is made.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // next++ is atomic, so an index goes to one thread; a thread that draws an index past the
      // end stops.
      for (std::size_t i = next++; i < all.size(); i = next++) {
        if (!writeAsset(all[i], root)) {
          std::lock_guard<std::mutex> lock(failedMutex);
          failed.push_back(all[i].path);
        }
      }
    });
  }
  // The workers hold references to locals, and failed is read without the lock below, so the join
  // has to come first.
  for (std::thread& t : pool) t.join();
  // Threads finish in no fixed order; sorting makes the report repeatable.
  std::sort(failed.begin(), failed.end());

  // Files left from an older manifest would hide a path the game lost; they go.
  std::error_code ec;
  // Collected first and deleted after the walk, so the folder does not change under the iterator.
  std::vector<std::filesystem::path> stale;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string rel = std::filesystem::relative(it->path(), root).generic_string();
    // Any regular file under root that the manifest does not name is deleted, so root must be a
    // folder kept for this output.
    if (!findAsset(rel)) stale.push_back(it->path());
  }
  for (const auto& f : stale) std::filesystem::remove(f, ec);
  return failed;
}

}  // namespace assetgen
