// Animations of a skeleton: key frames per bone (rotate, translate, scale) and per slot
// (attachment, colour), with linear, stepped or cubic bezier curves between keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Skeleton;

// How a value moves from one key to the next.
struct Curve {
  enum class Kind : std::uint8_t { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  // Bezier control points in the unit square: x is time, y is progress.
  double cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

  // The progress 0..1 at a fraction 0..1 of the time between two keys.
  double at(double fraction) const;
};

// Keys of `width` numbers each (1 for an angle, 2 for x and y, 4 for a colour), in time order.
class KeyFrames {
 public:
  explicit KeyFrames(int width = 1) : width_(width) {}

  int width() const { return width_; }
  std::size_t size() const { return times_.size(); }
  bool empty() const { return times_.empty(); }
  double lastTime() const { return times_.empty() ? 0 : times_.back(); }
  // Appends a key; `values` holds width() numbers. The curve leads to the next key.
  void add(double time, const double* values, Curve curve);
  // Makes each angle key differ from the one before by at most 180 degrees, so that rotations
  // turn the short way round.
  void unwrapAngles();

  // Writes the value at a time into out (width() numbers): the first key's before it, the
  // last key's after it.
  void sample(double time, double* out) const;

 private:
  int width_;
  std::vector<double> times_;
  std::vector<double> values_;
  std::vector<Curve> curves_;
};

// A bone timeline. Rotate keys are degrees added to the bone's setup rotation; translate keys
// are added to its setup position; scale keys multiply its setup scale.
struct BoneTimeline {
  enum class Kind : std::uint8_t { Rotate, Translate, Scale };
  Kind kind = Kind::Rotate;
  int bone = 0;
  KeyFrames keys;
};

// A slot's colour over time (red, green, blue, alpha, 0..1), replacing its setup colour.
struct ColorTimeline {
  int slot = 0;
  KeyFrames keys{4};
};

// A slot's attachment over time: each key switches to a name id, or -1 for none.
struct AttachmentTimeline {
  int slot = 0;
  std::vector<double> times;
  std::vector<int> names;
};

struct Animation {
  std::string name;
  double duration = 0;  // seconds: the time of the last key
  std::vector<BoneTimeline> bones;
  std::vector<ColorTimeline> colors;
  std::vector<AttachmentTimeline> attachments;

  // Poses the skeleton at `time` seconds (wrapped into the animation when looping, else held
  // at its end). alpha 1 sets the keyed values; below 1 moves the current values that far
  // towards them, which is how a crossfade blends in. Attachment keys switch at any alpha;
  // before a slot's first attachment key the slot shows its setup attachment (at alpha 1).
  void apply(Skeleton& skeleton, double time, bool loop, double alpha) const;
};

}  // namespace eng
