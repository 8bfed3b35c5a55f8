// Renderer: draws textured triangles and quads, and owns the texture cache. Display objects call
// it from their render(). A window draws through SDL's renderer (accelerated where there is
// one); headless, drawing goes to the compositor (engine/display/compositor.h), which gives the
// same pixels at a fraction of the cost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/affine.h"
#include "engine/display/color.h"
#include "engine/display/filter.h"
#include "engine/display/pixels.h"

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

struct Vertex {
  float x = 0, y = 0;  // window pixels
  Color color;
  float u = 0, v = 0;  // texture coordinates 0..1
};

// A texture on the renderer; shared by every object that draws it. When the renderer goes away
// its textures become empty shells that draw nothing, so objects may outlive the app.
class Texture {
 public:
  virtual ~Texture() = default;
  int width() const { return width_; }
  int height() const { return height_; }

 protected:
  int width_ = 0;
  int height_ = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

class Renderer {
 public:
  // Wraps an SDL renderer the App made; does not own it.
  explicit Renderer(SDL_Renderer* sdl);
  // Draws into memory of the given window size through the compositor.
  Renderer(int width, int height);
  // Draws through the compositor and shows each frame in the window's own surface: a window
  // that has no accelerated renderer. Follows the window's size from frame to frame.
  explicit Renderer(SDL_Window* window);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Window pixel size of what is drawn.
  int outputWidth() const;
  int outputHeight() const;

  // The content-to-window transform of the letterbox, set by the App each frame.
  void setContentTransform(const Affine& t) { contentToWindow_ = t; }
  const Affine& contentTransform() const { return contentToWindow_; }

  // Clears the whole output.
  void clear(Color c);
  // Draws triangles (indices into vertices); tex may be null for plain colour.
  void drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                     const Texture* tex, BlendMode blend);
  // Draws a textured quad given its four window corners (top-left, top-right, bottom-right,
  // bottom-left) and the texture rectangle in 0..1 units.
  void drawQuad(const Texture* tex, const Point corners[4], float u0, float v0, float u1, float v1,
                Color color, BlendMode blend);
  // Whether drawing this quad would hide everything drawn before it in the frame: an upright,
  // opaque, whole picture at full alpha over the whole output (the compositor only; through
  // SDL, never).
  bool covers(const Texture* tex, const Point corners[4], float u0, float v0, float u1, float v1,
              Color color, BlendMode blend) const;
  // While hidden, what is drawn will be covered before the frame is shown: loadTexture then
  // decodes nothing on the game thread, but gives null for a picture not decoded yet and has
  // the worker decode it, so it is ready by the time it shows. Gives the state before.
  bool setHidden(bool hidden);
  bool hidden() const { return hidden_; }
  // While keeping, the pictures drawn stay in the file cache for the renderer's life (a scene
  // the player keeps coming back to). Gives the state before.
  bool setKeeping(bool keeping);
  // Restricts drawing to a window rectangle; an empty rect turns clipping off.
  void setClip(int x, int y, int w, int h);
  void clearClip();

  // Makes a texture from RGBA pixels.
  TexturePtr createTexture(const PixelImage& image);
  // Loads an image file through the texture cache (absolute path); null when unreadable. With a
  // filter, the filtered pixels are made once and cached beside the plain texture.
  TexturePtr loadTexture(const std::filesystem::path& file, const ImageFilter& filter = {});
  // Decodes these image files (absolute paths) ahead of need, in order, on a worker thread;
  // loadTexture takes each when it is asked for, waiting only for a file the worker is on.
  // Files already loaded are skipped. Call from the game thread.
  void preload(const std::vector<std::filesystem::path>& files);
  // Preloaded files not decoded yet.
  std::size_t preloadsPending() const;
  // How many textures the file cache holds (filtered copies included).
  std::size_t cachedTextureCount() const;
  // The bytes of the pixels of the textures the file cache holds.
  std::size_t cachedTextureBytes() const;
  // The bytes the compositor's copies of scaled and turned pictures take (0 through SDL).
  std::size_t transformCacheBytes() const;
  // Drops every cached texture (they are made again on use).
  void clearCache();

  // Reads back what has been drawn so far.
  PixelImage readPixels() const;
  // Shows the frame (window mode).
  void present();

  // Starts drawing into an offscreen target of the given size (content capture); end returns
  // its pixels and restores the normal target.
  bool beginOffscreen(int width, int height);
  PixelImage endOffscreen();

  // The SDL renderer drawn through; null for the compositor.
  SDL_Renderer* sdl() const { return sdl_; }
  // Unique for the life of the process, so an object can tell its texture came from another
  // renderer (an earlier app) even when the address is reused.
  std::uint64_t serial() const { return serial_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  SDL_Renderer* sdl_;
  std::uint64_t serial_;
  Affine contentToWindow_;
  bool hidden_ = false;
  bool keeping_ = false;
};

}  // namespace eng
