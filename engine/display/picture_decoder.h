// PictureDecoder: decodes picture files ahead of need on one worker thread, so that a scene
// entered later finds its pictures ready instead of decoding them in its first frame. The
// worker only reads and decodes files (and, for the compositor, premultiplies the pixels);
// textures are handed over and kept on the game thread, which alone draws.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/display/pixels.h"
#include "engine/display/renderer.h"

namespace eng {

// What the worker made of one file: the texture when `prepare` could make it off the game
// thread, else the decoded pixels; both empty for a file that did not decode.
struct DecodedPicture {
  PixelImage image;
  TexturePtr texture;
};

class PictureDecoder {
 public:
  // Makes a texture from decoded pixels on the worker, or null when only the game thread can
  // (SDL's renderer); may be empty.
  using Prepare = std::function<TexturePtr(const PixelImage&)>;

  explicit PictureDecoder(Prepare prepare);
  // Stops the worker after the file it is decoding; files still queued are dropped.
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues a file (absolute path) for decoding, in order; one already queued, being decoded or
  // decoded and not yet taken is not queued again.
  void queue(const std::filesystem::path& file);
  // What the worker made of `file`, handed over once. Waits while the worker is decoding that
  // very file; a file still queued is taken off the queue and nothing is given, so the caller
  // decodes it at once rather than wait behind the others. Nothing for a file never queued.
  std::optional<DecodedPicture> take(const std::filesystem::path& file);
  // Every file whose texture the worker has made, handed over at once (the game thread keeps
  // them from then on); files decoded to pixels only stay for take.
  std::vector<std::pair<std::string, TexturePtr>> takeTextures();
  // Files queued or being decoded.
  std::size_t pending() const;

 private:
  void run();

  Prepare prepare_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a file queued, or stop
  std::condition_variable done_;  // a taker: the file being decoded is done
  std::deque<std::string> queue_;
  std::unordered_set<std::string> queued_;
  std::string current_;  // being decoded now; empty when idle
  std::unordered_map<std::string, DecodedPicture> ready_;
  bool stop_ = false;
  std::thread worker_;
};

// The PNG and JPEG pictures directly in an asset folder ("images/shop"), and with
// `withSubfolders` in the folders below it, as files under the asset roots; where two roots
// hold one path, the first root's file. Empty for a folder no root has or an unsafe path.
std::vector<std::filesystem::path> picturesUnder(std::string_view folder, bool withSubfolders);

class App;

// An asset folder of pictures a scene shows.
struct PictureFolder {
  std::string_view path;
  bool withSubfolders = false;
};

// Queues the pictures of these folders for decoding ahead on the app's renderer, unless the
// app draws no frames (headless with drawing off), where they would only take memory.
void preloadPictures(App& app, std::initializer_list<PictureFolder> folders);

}  // namespace eng
