#include "engine/skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/skeleton.h"

namespace eng {
namespace {

// An angle difference brought into [-180, 180], the short way round.
double shortAngle(double degrees) {
  return degrees - 360.0 * std::round(degrees / 360.0);
}

// One coordinate of the cubic bezier from 0 to 1 through control values p1 and p2.
double bezier(double t, double p1, double p2) {
  double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double t, double p1, double p2) {
  double u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

// The index of the last key at or before `time` (0 when time is before every key).
std::size_t keyAt(const std::vector<double>& times, double time) {
  auto it = std::upper_bound(times.begin(), times.end(), time);
  return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

}  // namespace

double Curve::at(double fraction) const {
  switch (kind) {
    case Kind::Linear:
      return fraction;
    case Kind::Stepped:
      return 0;
    case Kind::Bezier:
      break;
  }
  // The curve's x is time: find the parameter whose x is the fraction, then read its y. The
  // loader keeps cx1 and cx2 inside 0..1, so x rises monotonically and bisection always
  // converges; Newton steps get there in a few iterations on the smooth parts.
  double lo = 0, hi = 1, t = fraction;
  for (int i = 0; i < 30; ++i) {
    double x = bezier(t, cx1, cx2) - fraction;
    if (std::abs(x) < 1e-9) break;
    if (x < 0) {
      lo = t;
    } else {
      hi = t;
    }
    double slope = bezierSlope(t, cx1, cx2);
    double next = slope > 1e-6 ? t - x / slope : -1;
    t = (next > lo && next < hi) ? next : (lo + hi) / 2;
  }
  return bezier(t, cy1, cy2);
}

void KeyFrames::add(double time, const double* values, Curve curve) {
  times_.push_back(time);
  values_.insert(values_.end(), values, values + width_);
  curves_.push_back(curve);
}

void KeyFrames::unwrapAngles() {
  for (std::size_t i = 1; i < times_.size(); ++i) {
    double prev = values_[(i - 1) * width_];
    double& cur = values_[i * width_];
    cur = prev + shortAngle(cur - prev);
  }
}

void KeyFrames::sample(double time, double* out) const {
  if (times_.empty()) return;
  std::size_t i = keyAt(times_, time);
  const double* v0 = &values_[i * width_];
  if (i + 1 >= times_.size() || time <= times_[i]) {
    std::copy(v0, v0 + width_, out);
    return;
  }
  const double* v1 = v0 + width_;
  double span = times_[i + 1] - times_[i];
  double p = curves_[i].at(span > 0 ? (time - times_[i]) / span : 1);
  for (int k = 0; k < width_; ++k) out[k] = v0[k] + (v1[k] - v0[k]) * p;
}

void Animation::apply(Skeleton& skeleton, double time, bool loop, double alpha) const {
  double t = std::max(0.0, time);
  if (loop && duration > 0) {
    t = std::fmod(t, duration);
  } else {
    t = std::min(t, duration);
  }
  bool full = alpha >= 1;
  auto blend = [&](double& value, double target) {
    value = full ? target : value + (target - value) * alpha;
  };

  auto& bones = skeleton.bones();
  for (const auto& tl : this->bones) {
    Bone& bone = bones[tl.bone];
    const BoneData& setup = bone.data();
    double v[2] = {0, 0};
    tl.keys.sample(t, v);
    switch (tl.kind) {
      case BoneTimeline::Kind::Rotate: {
        double target = bone.setupRotation() + v[0];
        bone.pose.rotation =
            full ? target : bone.pose.rotation + shortAngle(target - bone.pose.rotation) * alpha;
        break;
      }
      case BoneTimeline::Kind::Translate:
        blend(bone.pose.x, setup.x + v[0]);
        blend(bone.pose.y, setup.y + v[1]);
        break;
      case BoneTimeline::Kind::Scale:
        blend(bone.pose.scaleX, setup.scaleX * v[0]);
        blend(bone.pose.scaleY, setup.scaleY * v[1]);
        break;
    }
  }

  auto& slots = skeleton.slots();
  for (const auto& tl : colors) {
    double v[4];
    tl.keys.sample(t, v);
    Color& c = slots[tl.slot].color;
    float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
    for (int k = 0; k < 4; ++k) {
      double value = *channels[k];
      blend(value, v[k]);
      *channels[k] = static_cast<float>(value);
    }
  }
  for (const auto& tl : attachments) {
    if (tl.times.empty()) continue;
    Slot& slot = slots[tl.slot];
    if (t >= tl.times.front()) {
      slot.setAttachmentId(tl.names[keyAt(tl.times, t)]);
    } else if (full) {
      // Before its first key the timeline has said nothing yet: the slot shows what it was set
      // up with. While fading in, it keeps what the animation fading out gave it.
      slot.setAttachmentId(slot.data().attachment);
    }
  }
}

}  // namespace eng
