// Images from files, image sheets (grids of equal frames) and sprites that play frame sequences.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/filter.h"
#include "engine/display/pixels.h"

namespace eng {

class App;

// An image file drawn as a textured rectangle. A missing or unreadable file gives an image with
// no texture (draws nothing, size 0 unless given) and one warning for the path.
class Image : public DisplayObject {
 public:
  // `path` is an asset path relative to the asset roots ("images/Btn.png").
  static std::shared_ptr<Image> create(const std::string& path);
  // Drawn at the given size instead of its natural size.
  static std::shared_ptr<Image> create(const std::string& path, double width, double height);

  const std::string& path() const { return path_; }
  // True when the file was found and decoded.
  bool loaded() const;
  int naturalWidth() const;
  int naturalHeight() const;

  bool hasSize() const override { return true; }
  double width() const override { return w_; }
  double height() const override { return h_; }
  void setWidth(double w) override { w_ = std::max(0.0, w); }
  void setHeight(double h) override { h_ = std::max(0.0, h); }

  // Multiplies the image's colours (white = unchanged). Additive blending comes from
  // setBlendMode(BlendMode::Add).
  void setTint(Color c) { tint_ = c; }
  Color tint() const { return tint_; }
  void setFilter(ImageFilter f);
  const ImageFilter& filter() const { return filter_; }

  // The image's alpha channel, for tracing physics outlines; empty when not loaded.
  AlphaMask alphaMask() const;

  bool hitTest(Point content) const override;
  void render(Renderer& r, const Affine& world, float alpha) override;
  bool covers(Renderer& r, const Affine& world, float alpha) override;

 protected:
  Image() = default;

 private:
  std::string path_;
  std::optional<std::string> file_;  // resolved and readable file, absent otherwise
  int naturalW_ = 0, naturalH_ = 0;
  double w_ = 0, h_ = 0;
  Color tint_;
  ImageFilter filter_;
};

// A grid of equal frames read left to right, top to bottom.
class ImageSheet {
 public:
  // Nothing when the file is missing or unreadable or a frame size is not positive; frames
  // beyond the image's grid are dropped.
  static std::shared_ptr<ImageSheet> load(const std::string& path, int frameWidth, int frameHeight,
                                          int frameCount);
  const std::string& path() const { return path_; }
  int frameWidth() const { return fw_; }
  int frameHeight() const { return fh_; }
  int frameCount() const { return count_; }
  // The pixels of one frame (0-based), for outline tracing; empty for a frame out of range.
  AlphaMask frameMask(int frame) const;

 private:
  friend class Sprite;
  int imageW_ = 0, imageH_ = 0;
  std::string path_;
  std::string file_;
  int fw_ = 0, fh_ = 0, count_ = 0, columns_ = 1;
};

// A named run of frames of a sheet.
struct SpriteSequence {
  std::string name;
  int start = 1;          // first frame, from 1
  int count = 1;          // frames in the run
  double time = 1000;     // ms for the whole run
  int loopCount = 0;      // 0 loops forever
};

// A display object that shows one sheet frame at a time and plays sequences.
// It starts paused on the first frame of its first sequence (every frame when none is given).
class Sprite : public DisplayObject {
 public:
  // A null sheet gives a sprite that draws nothing. While an App lives, the sprite is advanced
  // by its animations step.
  static std::shared_ptr<Sprite> create(std::shared_ptr<ImageSheet> sheet,
                                        std::vector<SpriteSequence> sequences);

  // Switches to a named sequence at its first frame (playing state unchanged); an unknown name
  // changes nothing.
  void setSequence(const std::string& name);
  const std::string& sequence() const { return current_.name; }
  void play();
  void pause();
  bool isPlaying() const { return playing_; }
  // Shows a frame of the current sequence (from 1, clamped to the sequence).
  void setFrame(int frame);
  int frame() const { return frame_; }
  // The sheet frame shown (from 1).
  int sheetFrame() const { return current_.start + frame_ - 1; }
  // Advances by the elapsed ms; called by the animations step for every live sprite. A sequence
  // with a loop count stops on its last frame when its loops are done.
  void advance(double ms);

  bool hasSize() const override { return true; }
  double width() const override { return w_; }
  double height() const override { return h_; }
  void setWidth(double w) override { w_ = std::max(0.0, w); }
  void setHeight(double h) override { h_ = std::max(0.0, h); }

  void render(Renderer& r, const Affine& world, float alpha) override;

 protected:
  Sprite() = default;

 private:
  std::shared_ptr<ImageSheet> sheet_;
  std::vector<SpriteSequence> sequences_;
  SpriteSequence current_;
  int frame_ = 1;
  double elapsed_ = 0;
  int loopsDone_ = 0;
  bool playing_ = false;
  double w_ = 0, h_ = 0;
};

// The per-app service that advances every live sprite in the animations step. It holds sprites
// weakly: a sprite nobody keeps simply drops out.
class SpriteClock {
 public:
  explicit SpriteClock(App& app);
  ~SpriteClock();
  SpriteClock(const SpriteClock&) = delete;
  SpriteClock& operator=(const SpriteClock&) = delete;

  void add(const std::shared_ptr<Sprite>& sprite);
  // Live sprites it still tracks.
  std::size_t size() const;

 private:
  void tick();
  App& app_;
  std::uint64_t hook_ = 0;
  double last_ = 0;
  std::vector<std::weak_ptr<Sprite>> sprites_;
};

}  // namespace eng
