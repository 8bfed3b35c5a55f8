/*
 * Fills outline records from an image or a sheet frame, for PhysicsWorld to trace when a body is
 * added.
 */
#include "engine/display/image.h"
#include "engine/physics/body_def.h"

namespace eng {

OutlineShape OutlineShape::fromImage(const Image& image, double coarseness, double scale) {
  OutlineShape o;
  o.mask = std::make_shared<const AlphaMask>(image.alphaMask());
  o.cacheKey = image.path();
  o.coarseness = coarseness;
  o.scale = scale;
  // Scaled here because the fallback box is built without applying `scale` again: 200 wide at 0.5
  // gives 100.
  o.fallbackWidth = image.width() * scale;
  o.fallbackHeight = image.height() * scale;
  return o;
}

OutlineShape OutlineShape::fromSheetFrame(const ImageSheet& sheet, int frame, double coarseness,
                                          double scale) {
  OutlineShape o;
  o.mask = std::make_shared<const AlphaMask>(sheet.frameMask(frame));
  // The frame number keeps frames of one sheet apart in the cache.
  o.cacheKey = sheet.path() + "#" + std::to_string(frame);
  o.coarseness = coarseness;
  o.scale = scale;
  o.fallbackWidth = sheet.frameWidth() * scale;
  o.fallbackHeight = sheet.frameHeight() * scale;
  return o;
}

}  // namespace eng
