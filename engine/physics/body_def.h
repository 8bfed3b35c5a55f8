// The plain records a physics body is made from: its type, its fixtures and their shapes.
// Lengths are content units, angles degrees, in the coordinates of the body's display object's
// parent group.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/display/affine.h"
#include "engine/display/pixels.h"

namespace eng {

class Image;
class ImageSheet;

enum class BodyType { Static, Kinematic, Dynamic };

// A circle around (x, y) from the body's origin.
struct CircleShape {
  double radius = 1;
  double x = 0, y = 0;
};

// A rectangle of the given full size, centred on (x, y) from the body's origin, turned by angle.
struct BoxShape {
  double width = 1, height = 1;
  double x = 0, y = 0;
  double angle = 0;
};

// A convex polygon around the body's origin, at most 8 points once welded.
struct PolygonShape {
  std::vector<Point> points{};
};

// An outline traced from the opaque pixels of an alpha mask, centred on the body's origin (the
// mask's centre sits on it, as an image with the default anchor does). Coarseness is the
// simplification tolerance in pixels; scale turns pixels into content units. The traced parts
// are cached by cacheKey and coarseness, so every body made from the same image shares them.
struct OutlineShape {
  std::shared_ptr<const AlphaMask> mask{};  // null or empty: the image was missing
  std::string cacheKey{};
  double coarseness = 2;
  double scale = 1;
  // Used when nothing can be traced and no mask is known: the image's size in content units.
  double fallbackWidth = 0, fallbackHeight = 0;

  // The outline of an image's alpha (cached per image path).
  static OutlineShape fromImage(const Image& image, double coarseness = 2, double scale = 1);
  // The outline of one 0-based frame of an image sheet (cached per sheet path and frame).
  static OutlineShape fromSheetFrame(const ImageSheet& sheet, int frame, double coarseness = 2,
                                     double scale = 1);
};

using Shape = std::variant<CircleShape, BoxShape, PolygonShape, OutlineShape>;

// One fixture of a body. Two fixtures meet only when each one's category is in the other's mask.
struct FixtureDef {
  Shape shape = CircleShape{};
  double density = 1;  // kg per square meter
  double friction = 0.2;
  double bounce = 0;    // restitution
  bool sensor = false;  // reports contacts, never pushes
  std::uint16_t category = 0x0001;
  std::uint16_t mask = 0xFFFF;
};

// A body, placed at its display object's position and rotation when it is added.
struct BodyDef {
  BodyType type = BodyType::Dynamic;
  std::vector<FixtureDef> fixtures{};
  std::string name{};  // what contact handlers dispatch on ("ballon", "leg")
  bool bullet = false;
  bool sleepingAllowed = true;
  bool awake = true;
  bool fixedRotation = false;
  double gravityScale = 1;
};

}  // namespace eng
