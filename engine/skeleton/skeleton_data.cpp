/*
 * Finds skeleton parts by name with linear scans, and attachments through an integer key.
 * Attachment names become ids on first interning, so skins store and look up regions by slot and
 * id and compare no strings.
 */
#include "engine/skeleton/skeleton_data.h"

namespace eng {

const RegionAttachment* Skin::find(int slot, int nameId) const {
  if (nameId < 0) return nullptr;
  // Slot and id share one 64-bit key, slot in the high half: slot 2 with id 5 gives 0x200000005.
  auto it = attachments_.find(keyOf(slot, nameId));
  return it == attachments_.end() ? nullptr : &it->second;
}

void Skin::add(int slot, int nameId, RegionAttachment attachment) {
  attachments_.insert_or_assign(keyOf(slot, nameId), std::move(attachment));
}

// Files hold tens of bones and slots and these are looked up when an actor is built, not per
// frame, so a plain scan is enough.
const BoneData* SkeletonData::findBone(std::string_view name) const {
  for (const auto& b : bones) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

const SlotData* SkeletonData::findSlot(std::string_view name) const {
  for (const auto& s : slots) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
  for (const auto& s : skins) {
    if (s.name() == name) return &s;
  }
  return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
  for (const auto& a : animations) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

int SkeletonData::attachmentNameId(std::string_view name) const {
  auto it = attachmentIds_.find(std::string(name));
  return it == attachmentIds_.end() ? -1 : it->second;
}

int SkeletonData::internAttachmentName(std::string_view name) {
  // The new id is the size of the name list before the append, so ids run 0, 1, 2 and index that
  // list directly. A known name keeps its id.
  auto [it, added] =
      attachmentIds_.try_emplace(std::string(name), static_cast<int>(attachmentNames_.size()));
  if (added) attachmentNames_.emplace_back(name);
  return it->second;
}

}  // namespace eng
