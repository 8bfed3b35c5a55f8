// Skeleton: one posed instance of skeleton data, drawn as images inside its own display group.
// Bones are posed in the file's y-up axes; the group shows them y-down, the skeleton's root at
// the group's origin.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/affine.h"
#include "engine/display/color.h"
#include "engine/display/group.h"
#include "engine/skeleton/skeleton_data.h"

namespace eng {

class Image;

// Reports a fault in how a skeleton is used (an unknown skin or animation name) to the live
// app's error handler, or to stderr without an app.
void reportSkeletonError(const std::string& message);

// A bone's local pose, relative to its parent (y-up, degrees counter-clockwise).
struct BonePose {
  double x = 0, y = 0;
  double rotation = 0;
  double scaleX = 1, scaleY = 1;
};

class Bone {
 public:
  explicit Bone(const BoneData& data);

  const BoneData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }

  // The current local pose; animations write it, and callers may too.
  BonePose pose;

  // The setup rotation that the setup pose uses and that animations rotate from. It starts at
  // the file's value (fileRotation), which stays readable so it can be given back.
  double setupRotation() const { return setupRotation_; }
  void setSetupRotation(double degrees) { setupRotation_ = degrees; }
  double fileRotation() const { return data_->rotation; }
  void setToSetupPose();

  // Where the bone is after the last world-transform update, in the skeleton group's y-down
  // coordinates: its origin and the clockwise rotation of its axis in degrees.
  Point displayPosition() const { return {worldX_, -worldY_}; }
  double displayRotation() const;

 private:
  friend class Skeleton;
  const BoneData* data_;
  double setupRotation_;
  // World transform in the file's axes: x' = a*x + c*y + worldX, y' = b*x + d*y + worldY.
  double a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

class Skeleton;

class Slot {
 public:
  Slot(const SlotData& data, const Skeleton& owner);

  const SlotData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }

  // The current colour; multiplied with the attachment's colour to tint the slot's image.
  Color color;

  // The current attachment's name id (-1 for none), and switching it by id or by name. A name
  // the file never uses shows nothing.
  int attachmentId() const { return attachment_; }
  void setAttachmentId(int nameId);
  void setAttachment(std::string_view name);
  // The region attachment shown: the current skin's under this slot and name, else the default
  // skin's; nullptr for none.
  const RegionAttachment* attachment() const;

  void setToSetupPose();

 private:
  friend class Skeleton;
  const SlotData* data_;
  const Skeleton* owner_;
  int attachment_ = -1;
  mutable const RegionAttachment* region_ = nullptr;
  mutable bool dirty_ = true;  // region_ must be looked up again (attachment or skin changed)
};

// Makes the display object for a region attachment, or nothing to leave it undrawn.
using SkeletonImageHook = std::function<DisplayObjectPtr(const RegionAttachment&)>;

class Skeleton {
 public:
  // A skeleton in its setup pose with the default skin, and a new group at (0, 0) that is not
  // inserted anywhere. Nothing is drawn until the first updateWorldTransform.
  explicit Skeleton(SkeletonDataPtr data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  const SkeletonDataPtr& dataPtr() const { return data_; }

  // The group the images are drawn in: callers insert it into their scene and move, mirror,
  // fade and hide it. The skeleton places its images as its first children, in slot order.
  Group& group() { return *group_; }
  const std::shared_ptr<Group>& groupPtr() const { return group_; }

  // Sets the skin by name ("" for none): its attachments replace the earlier skin's, and names
  // it lacks come from the default skin. An unknown name is reported and changes nothing.
  bool setSkin(std::string_view name);
  const Skin* skin() const { return skin_; }

  // Bones, slots and attachments back to the setup pose (with the current setup rotations).
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  // Mirrors the skeleton horizontally about its root.
  void setFlipX(bool flip) { flipX_ = flip; }
  bool flipX() const { return flipX_; }

  std::vector<Bone>& bones() { return bones_; }
  std::vector<Slot>& slots() { return slots_; }  // in draw order
  // By name; nullptr when absent.
  Bone* findBone(std::string_view name);
  Slot* findSlot(std::string_view name);

  // Installs the image hook. Images already made stay until their slot's entry is cleared.
  void setImageHook(SkeletonImageHook hook) { hook_ = std::move(hook); }

  // Computes every bone's world transform from the local poses, then draws: each slot showing
  // a region attachment gets its cached image (made through the hook when missing or when the
  // slot's attachment changed) placed, scaled, rotated and tinted. While the group is invisible,
  // or after it was taken out of its parent, the images are left as they are.
  void updateWorldTransform();
  // The two halves of updateWorldTransform, for callers that need the bones without drawing.
  void computeWorldTransforms();
  void draw();

  // The region attachment a slot shows under a name id: the skin's, else the default skin's.
  const RegionAttachment* findAttachment(int slot, int nameId) const;

  // The image cache, one entry per slot (index in draw order). Clearing drops the image from the
  // group; the next draw asks the hook again and puts the new image back in the slot's place.
  DisplayObjectPtr image(std::size_t slot) const;
  // Brings one slot's entry up to date with the slot's attachment now rather than at the next
  // draw: an image made for another attachment is dropped and a missing one made through the
  // hook. The image joins the group at the next draw. Gives the entry's image (nullptr for
  // none).
  DisplayObjectPtr refreshImage(std::size_t slot);
  void clearImage(std::size_t slot);
  void clearImages();

 private:
  struct CacheEntry {
    const RegionAttachment* attachment = nullptr;  // what the entry was made for
    bool made = false;                             // the hook was asked (it may have said no)
    DisplayObjectPtr image;
    Image* tintable = nullptr;  // the image when it is one, for its colour tint
  };
  // Drops a slot's image made for another attachment and makes a missing one; gives the
  // attachment when the slot has an image to place.
  const RegionAttachment* prepareImage(std::size_t slot);
  void place(const Slot& slot, const RegionAttachment& att, CacheEntry& entry);
  void dropImage(CacheEntry& entry);

  SkeletonDataPtr data_;
  std::shared_ptr<Group> group_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<CacheEntry> cache_;
  const Skin* skin_ = nullptr;
  const Skin* defaultSkin_ = nullptr;
  bool flipX_ = false;
  bool wasInserted_ = false;
  SkeletonImageHook hook_;
};

}  // namespace eng
