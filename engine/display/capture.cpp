/*
 * Draws the stage once into an offscreen target and reads it back as pixels, which can also go to
 * a PNG file. The renderer is the app's own, so its content transform is swapped only for the
 * drawing and restored before returning.
 */
#include "engine/display/capture.h"

#include <cstdio>

#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/renderer.h"

namespace eng {

PixelImage renderContent(App& app) {
  Renderer& r = app.renderer();
  const int w = static_cast<int>(App::kContentWidth), h = static_cast<int>(App::kContentHeight);
  // Leaves before the transform is touched, so there is nothing to restore.
  if (!r.beginOffscreen(w, h)) return PixelImage{};
  // One content unit is one pixel here; the letterbox of the window is put back afterwards.
  Affine saved = r.contentTransform();
  r.setContentTransform(Affine{});
  Group& stage = app.stage();
  app.guard("render", [&] {
    if (stage.isVisible() && stage.alpha() > 0) {
      stage.render(r, stage.localTransform(), static_cast<float>(stage.alpha()));
    }
  });
  PixelImage img = r.endOffscreen();
  r.setContentTransform(saved);
  return img;
}

bool captureContent(App& app, const std::filesystem::path& file) {
  bool ok = writePng(renderContent(app), file);
  if (!ok) std::fprintf(stderr, "warning: cannot write the picture %s\n", file.string().c_str());
  return ok;
}

}  // namespace eng
