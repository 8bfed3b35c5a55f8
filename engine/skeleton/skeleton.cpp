#include "engine/skeleton/skeleton.h"

#include <cmath>
#include <cstdio>

#include "engine/app/app.h"
#include "engine/display/image.h"

namespace eng {
namespace {

constexpr double kDegToRad = M_PI / 180.0;
constexpr double kRadToDeg = 180.0 / M_PI;

// The 2x2 part of a rotation by `degrees` followed by a scale, as (a, b, c, d) columns.
struct Linear {
  double a, b, c, d;
};

Linear rotateScale(double degrees, double sx, double sy) {
  double r = degrees * kDegToRad;
  double cs = std::cos(r), sn = std::sin(r);
  return {cs * sx, sn * sx, -sn * sy, cs * sy};
}

}  // namespace

void reportSkeletonError(const std::string& message) {
  if (App* app = App::get()) {
    app->reportError(message);
  } else {
    std::fprintf(stderr, "error: %s\n", message.c_str());
  }
}

Bone::Bone(const BoneData& data) : data_(&data), setupRotation_(data.rotation) {
  setToSetupPose();
}

void Bone::setToSetupPose() {
  pose = BonePose{data_->x, data_->y, setupRotation_, data_->scaleX, data_->scaleY};
}

double Bone::displayRotation() const {
  return std::atan2(-b_, a_) * kRadToDeg;
}

Slot::Slot(const SlotData& data, const Skeleton& owner)
    : color(data.color), data_(&data), owner_(&owner), attachment_(data.attachment) {}

void Slot::setAttachmentId(int nameId) {
  if (nameId == attachment_) return;
  attachment_ = nameId;
  dirty_ = true;
}

void Slot::setAttachment(std::string_view name) {
  setAttachmentId(name.empty() ? -1 : owner_->data().attachmentNameId(name));
}

const RegionAttachment* Slot::attachment() const {
  if (dirty_) {
    region_ = owner_->findAttachment(data_->index, attachment_);
    dirty_ = false;
  }
  return region_;
}

void Slot::setToSetupPose() {
  color = data_->color;
  setAttachmentId(data_->attachment);
}

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)), group_(Group::create()) {
  bones_.reserve(data_->bones.size());
  for (const auto& b : data_->bones) bones_.emplace_back(b);
  slots_.reserve(data_->slots.size());
  for (const auto& s : data_->slots) slots_.emplace_back(s, *this);
  cache_.resize(slots_.size());
  defaultSkin_ = data_->defaultSkin();
}

bool Skeleton::setSkin(std::string_view name) {
  const Skin* next = nullptr;
  if (!name.empty()) {
    next = data_->findSkin(name);
    if (!next) {
      reportSkeletonError("skeleton has no skin '" + std::string(name) + "'");
      return false;
    }
  }
  skin_ = next;
  for (auto& s : slots_) s.dirty_ = true;
  return true;
}

const RegionAttachment* Skeleton::findAttachment(int slot, int nameId) const {
  if (nameId < 0) return nullptr;
  if (skin_) {
    if (const RegionAttachment* a = skin_->find(slot, nameId)) return a;
  }
  return defaultSkin_ ? defaultSkin_->find(slot, nameId) : nullptr;
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (auto& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  for (auto& s : slots_) s.setToSetupPose();
}

Bone* Skeleton::findBone(std::string_view name) {
  const BoneData* d = data_->findBone(name);
  return d ? &bones_[d->index] : nullptr;
}

Slot* Skeleton::findSlot(std::string_view name) {
  const SlotData* d = data_->findSlot(name);
  return d ? &slots_[d->index] : nullptr;
}

void Skeleton::updateWorldTransform() {
  computeWorldTransforms();
  draw();
}

void Skeleton::computeWorldTransforms() {
  // Parents come before their children in the file, so one pass sees every parent done. The
  // product of a rotated child under a non-uniformly scaled parent would shear; each bone keeps
  // its x axis (along which its children hang) and gets a perpendicular y axis of the same area
  // instead, which is exact whenever there is nothing to shear.
  for (auto& bone : bones_) {
    const BonePose& p = bone.pose;
    Linear l = rotateScale(p.rotation, p.scaleX, p.scaleY);
    int parent = bone.data_->parent;
    if (parent < 0) {
      double fx = flipX_ ? -1 : 1;
      bone.a_ = fx * l.a;
      bone.c_ = fx * l.c;
      bone.b_ = l.b;
      bone.d_ = l.d;
      bone.worldX_ = fx * p.x;
      bone.worldY_ = p.y;
    } else {
      const Bone& up = bones_[parent];
      bone.a_ = up.a_ * l.a + up.c_ * l.b;
      bone.c_ = up.a_ * l.c + up.c_ * l.d;
      bone.b_ = up.b_ * l.a + up.d_ * l.b;
      bone.d_ = up.b_ * l.c + up.d_ * l.d;
      bone.worldX_ = up.a_ * p.x + up.c_ * p.y + up.worldX_;
      bone.worldY_ = up.b_ * p.x + up.d_ * p.y + up.worldY_;
    }
    double len2 = bone.a_ * bone.a_ + bone.b_ * bone.b_;
    if (len2 > 1e-12) {
      double det = bone.a_ * bone.d_ - bone.b_ * bone.c_;
      bone.c_ = -bone.b_ * det / len2;
      bone.d_ = bone.a_ * det / len2;
    }
  }
}

void Skeleton::draw() {
  // A hidden figure is left as it was; so is one whose group was taken out of its parent (it
  // was built, shown, then removed by its screen). A group never inserted still draws, so an
  // actor's images exist before its screen shows it.
  if (!group_->isVisible()) return;
  if (group_->parent()) {
    wasInserted_ = true;
  } else if (wasInserted_) {
    return;
  }

  std::size_t drawn = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const RegionAttachment* att = prepareImage(i);
    if (!att) continue;
    CacheEntry& entry = cache_[i];
    place(slots_[i], *att, entry);
    // Images stay in slot order as the first children; a remade one goes back in its place.
    if (group_->child(drawn) != entry.image) group_->insert(drawn, entry.image);
    ++drawn;
  }
}

const RegionAttachment* Skeleton::prepareImage(std::size_t slot) {
  const RegionAttachment* att = slots_[slot].attachment();
  CacheEntry& entry = cache_[slot];
  if (entry.made && entry.attachment != att) dropImage(entry);
  if (!att) return nullptr;
  if (!entry.made) {
    if (!hook_) return nullptr;
    entry.made = true;
    entry.attachment = att;
    entry.image = hook_(*att);
    if (!entry.image) return nullptr;
    entry.tintable = dynamic_cast<Image*>(entry.image.get());
    if (entry.image->hasSize() && att->width > 0 && att->height > 0) {
      entry.image->setWidth(att->width);
      entry.image->setHeight(att->height);
    }
  }
  return entry.image ? att : nullptr;
}

DisplayObjectPtr Skeleton::refreshImage(std::size_t slot) {
  if (slot >= cache_.size()) return nullptr;
  // A new image is placed in the last computed pose but not put in the group: the next draw
  // does that, so a stopped or hidden figure shows no change before then.
  CacheEntry& entry = cache_[slot];
  const RegionAttachment* att = prepareImage(slot);
  if (att && entry.image->parent() != group_.get()) place(slots_[slot], *att, entry);
  return entry.image;
}

void Skeleton::place(const Slot& slot, const RegionAttachment& att, CacheEntry& entry) {
  const Bone& bone = bones_[slot.data().bone];
  Linear l = rotateScale(att.rotation, att.scaleX, att.scaleY);
  double a = bone.a_ * l.a + bone.c_ * l.b;
  double c = bone.a_ * l.c + bone.c_ * l.d;
  double b = bone.b_ * l.a + bone.d_ * l.b;
  double d = bone.b_ * l.c + bone.d_ * l.d;
  double wx = bone.a_ * att.x + bone.c_ * att.y + bone.worldX_;
  double wy = bone.b_ * att.x + bone.d_ * att.y + bone.worldY_;

  // Into the group's y-down axes: y changes sign, and the matrix is conjugated by that mirror
  // (b and c change sign), which keeps its determinant. Then it is read as a clockwise
  // rotation times a scale; a mirror shows as a negative y scale.
  double sx = std::hypot(a, b);
  double det = a * d - b * c;
  double sy = sx > 1e-12 ? det / sx : std::hypot(c, d);
  DisplayObject& img = *entry.image;
  img.setPosition(wx, -wy);
  img.setRotation(std::atan2(-b, a) * kRadToDeg);
  img.setScale(sx, sy);

  Color tint = slot.color * att.color;
  img.setAlpha(tint.a);
  if (entry.tintable) entry.tintable->setTint(Color{tint.r, tint.g, tint.b, 1});
}

DisplayObjectPtr Skeleton::image(std::size_t slot) const {
  return slot < cache_.size() ? cache_[slot].image : nullptr;
}

void Skeleton::dropImage(CacheEntry& entry) {
  if (entry.image && entry.image->parent() == group_.get()) group_->remove(entry.image.get());
  entry = CacheEntry{};
}

void Skeleton::clearImage(std::size_t slot) {
  if (slot < cache_.size()) dropImage(cache_[slot]);
}

void Skeleton::clearImages() {
  for (auto& e : cache_) dropImage(e);
}

}  // namespace eng
