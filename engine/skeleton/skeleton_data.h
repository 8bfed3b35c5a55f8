// What a skeleton file holds once read: bones, slots, skins with their region attachments, and
// animations. Shared read-only by every skeleton made from it; distances are already scaled by
// the loader's factor and stay in the file's y-up axes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/display/color.h"
#include "engine/skeleton/animation.h"

namespace eng {

// A bone's setup values. Rotation in degrees, counter-clockwise in the file's y-up axes.
struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // index of the parent bone, which always comes earlier; -1 for a root
  double length = 0;
  double x = 0, y = 0;
  double rotation = 0;
  double scaleX = 1, scaleY = 1;
};

// A slot in draw order: the bone it follows, its setup attachment and colour.
struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  int attachment = -1;  // attachment name id (SkeletonData::attachmentNameId), -1 for none
  Color color;
};

// An image placed on a slot's bone. Offsets are in the bone's axes, rotation in degrees.
struct RegionAttachment {
  std::string key;   // the name the skin and the slot's attachment keys use
  std::string name;  // the attachment's own name: its "name", else the key
  std::string path;  // the image it asks for: its "path", else the name
  double x = 0, y = 0;
  double rotation = 0;
  double scaleX = 1, scaleY = 1;
  double width = 0, height = 0;
  Color color;
};

// A named set of region attachments, by slot and attachment name id.
class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // The attachment under a slot and key, or nullptr.
  const RegionAttachment* find(int slot, int nameId) const;
  // Stores an attachment (a later one under the same slot and key replaces the earlier).
  void add(int slot, int nameId, RegionAttachment attachment);

 private:
  static std::uint64_t keyOf(int slot, int nameId) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(slot)) << 32) |
           static_cast<std::uint32_t>(nameId);
  }
  std::string name_;
  std::unordered_map<std::uint64_t, RegionAttachment> attachments_;
};

class SkeletonData {
 public:
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in draw order
  std::vector<Skin> skins;      // the "default" skin, when the file has one, among them
  std::vector<Animation> animations;

  // Lookups by name; nullptr or -1 when absent.
  const BoneData* findBone(std::string_view name) const;
  const SlotData* findSlot(std::string_view name) const;
  const Skin* findSkin(std::string_view name) const;
  const Skin* defaultSkin() const { return findSkin("default"); }
  // Absent gives nothing: the caller decides whether that is a fault.
  const Animation* findAnimation(std::string_view name) const;

  // Attachment names are kept once each and referred to by id (slots, skins, timelines).
  int attachmentNameId(std::string_view name) const;
  int internAttachmentName(std::string_view name);
  const std::string& attachmentName(int id) const { return attachmentNames_[id]; }

 private:
  std::vector<std::string> attachmentNames_;
  std::unordered_map<std::string, int> attachmentIds_;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace eng
