/*
 * Decodes pictures ahead of need on one worker thread. A file moves from the queue to being
 * current and then to the ready results, and one mutex guards all three states. The caller
 * collects results by file or gathers the finished textures in bulk. Folder listing supplies the
 * files that the renderer is asked to preload.
 */
#include "engine/display/picture_decoder.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "engine/app/app.h"
#include "engine/app/assets.h"

namespace eng {

PictureDecoder::PictureDecoder(Prepare prepare)
    : prepare_(std::move(prepare)), worker_([this] { run(); }) {}

PictureDecoder::~PictureDecoder() {
  {
    // Setting the flag under the lock keeps the worker from missing the wake between its test and
    // its sleep. Files still queued are dropped, but join waits for the current one.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void PictureDecoder::queue(const std::filesystem::path& file) {
  std::string key = file.string();
  {
    std::lock_guard lock(mutex_);
    // A file already queued, being decoded or waiting to be taken is ignored. The insert comes
    // last because it also records the file.
    if (key == current_ || ready_.contains(key) || !queued_.insert(key).second) return;
    queue_.push_back(std::move(key));
  }
  wake_.notify_one();
}

std::optional<DecodedPicture> PictureDecoder::take(const std::filesystem::path& file) {
  const std::string key = file.string();
  std::unique_lock lock(mutex_);
  // A file not yet started is withdrawn and nothing is returned, so the caller need not wait
  // behind the rest of the queue. Only a file being decoded right now is waited for.
  if (queued_.erase(key)) {
    queue_.erase(std::find(queue_.begin(), queue_.end(), key));
    return std::nullopt;
  }
  done_.wait(lock, [&] { return current_ != key; });
  auto it = ready_.find(key);
  if (it == ready_.end()) return std::nullopt;
  DecodedPicture out = std::move(it->second);
  ready_.erase(it);
  return out;
}

std::vector<std::pair<std::string, TexturePtr>> PictureDecoder::takeTextures() {
  std::vector<std::pair<std::string, TexturePtr>> out;
  std::lock_guard lock(mutex_);
  for (auto it = ready_.begin(); it != ready_.end();) {
    if (it->second.texture) {
      out.emplace_back(it->first, std::move(it->second.texture));
      it = ready_.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

std::size_t PictureDecoder::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (current_.empty() ? 0 : 1);
}

void PictureDecoder::run() {
#ifdef __linux__
  // The worker runs at the lowest ordinary priority: it takes little from a frame on a single
  // core, yet is never starved outright by other busy programs, as a frame may be waiting for
  // the very picture it is decoding.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    queued_.erase(current_);
    const std::string file = current_;
    // Decoding and prepare_ run unlocked, so other threads can queue and take meanwhile.
    lock.unlock();
    DecodedPicture made;
    made.image = readImageFile(file);
    if (prepare_ && !made.image.empty()) {
      made.texture = prepare_(made.image);
      if (made.texture) made.image = PixelImage{};
    }
    lock.lock();
    // A failed decode is stored too, as an empty picture. Storing it before current_ is cleared,
    // under the same lock, means a waiting take() finds the result when it wakes.
    ready_[file] = std::move(made);
    current_.clear();
    done_.notify_all();
  }
}

std::vector<std::filesystem::path> picturesUnder(std::string_view folder, bool withSubfolders) {
  std::vector<std::filesystem::path> out;
  if (!isSafeRelativePath(folder)) return out;
  // By asset path, whichever root gives each one: the order does not hang on where roots lie.
  std::map<std::filesystem::path, std::filesystem::path> seen;
  for (const auto& root : assetRoots()) {
    const std::filesystem::path dir = root / std::string(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    auto take = [&](const std::filesystem::directory_entry& e) {
      const std::string ext = e.path().extension().string();
      if ((ext != ".png" && ext != ".jpg") || !e.is_regular_file(ec)) return;
      // The first root that has a given relative path wins; the same path in later roots is
      // ignored.
      seen.try_emplace(e.path().lexically_relative(root), e.path());
    };
    if (withSubfolders) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) take(e);
    } else {
      for (const auto& e : std::filesystem::directory_iterator(dir, ec)) take(e);
    }
  }
  for (auto& [rel, file] : seen) out.push_back(std::move(file));
  return out;
}

void preloadPictures(App& app, std::initializer_list<PictureFolder> folders) {
  if (app.config().headless && !app.config().renderHeadless) return;
  std::vector<std::filesystem::path> files;
  for (const PictureFolder& f : folders) {
    auto found = picturesUnder(f.path, f.withSubfolders);
    files.insert(files.end(), found.begin(), found.end());
  }
  app.renderer().preload(files);
}

}  // namespace eng
