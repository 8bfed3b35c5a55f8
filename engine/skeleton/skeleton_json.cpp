/*
 * Turns skeleton JSON into a SkeletonData, or into an error text that begins with the file's
 * origin. readAsset resolves a path and hands it to readFile, which checks the size, loads the
 * text and hands it to parse; parse runs a one-shot Reader over the JSON tree. The Reader goes
 * through bones, slots, skins and animations in that order, because each section refers to earlier
 * ones by name and stores their indexes. Faults inside the content travel as exceptions and are
 * turned into error values in parse, so callers receive either complete data or a null pointer
 * with a message.
 */
#include "engine/skeleton/skeleton_json.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/app/assets.h"
#include "engine/util/file_util.h"
#include "engine/util/json_util.h"

namespace eng {
namespace {

using nlohmann::json;

// A fault in the file's content; caught at the top of parse() and turned into an error value.
struct FileFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throwing abandons the whole read, and the partly filled data goes with the Reader. Being
// noreturn, it lets callers use the checked value right after the test.
[[noreturn]] void fail(const std::string& message) {
  throw FileFault(message);
}

// A number of the file, checked: one that is no finite number fails the file.
double number(const json& v, const std::string& where) {
  auto n = jsonNumber<double>(v);
  if (!n) fail(where + " is not a number");
  return *n;
}

// Absent and null both give the fallback, but a value of the wrong type fails the file rather than
// being replaced quietly.
double number(const json& obj, const char* key, double fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return fallback;
  return number(*it, where + ": '" + key + "'");
}

// A text field; nothing when absent or null.
std::optional<std::string> text(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) fail(where + ": '" + key + "' is not a text");
  return it->get<std::string>();
}

// Gives back the reference it was passed, so the check can sit inside a loop header or a call
// without copying the tree. The result lives only as long as the argument does.
const json& objectOf(const json& v, const std::string& where) {
  if (!v.is_object()) fail(where + " is not an object");
  return v;
}

const json& arrayOf(const json& v, const std::string& where) {
  if (!v.is_array()) fail(where + " is not a list");
  return v;
}

// "RRGGBBAA" or "RRGGBB" in hexadecimal; white when absent.
Color color(const json& obj, const char* key, const std::string& where) {
  auto hex = text(obj, key, where);
  if (!hex) return Color{};
  // Checking length and digits first means stoi below cannot throw or stop at a stray character.
  if ((hex->size() != 8 && hex->size() != 6) ||
      hex->find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    fail(where + ": colour '" + *hex + "' is not RRGGBBAA");
  }
  // Takes the two digits at position i and maps 0 to 255 onto 0 to 1: "80" is 128, about 0.502.
  // With six digits the alpha pair at 6 would run past the end, so it becomes 1, fully opaque.
  auto channel = [&](std::size_t i) {
    return i + 2 <= hex->size() ? std::stoi(hex->substr(i, 2), nullptr, 16) / 255.0f : 1.0f;
  };
  return Color{channel(0), channel(2), channel(4), channel(6)};
}

// The curve from a key to the next: "linear", "stepped", [cx1, cy1, cx2, cy2], or cx1 as a
// number with c2, c3 and c4 beside it.
Curve curve(const json& key, const std::string& where) {
  // No curve, a null one and "linear" all come out as a default Curve.
  auto it = key.find("curve");
  if (it == key.end() || it->is_null()) return Curve{};
  Curve c;
  if (it->is_string()) {
    if (*it == "stepped") {
      c.kind = Curve::Kind::Stepped;
    } else if (*it != "linear") {
      fail(where + ": unknown curve '" + it->get<std::string>() + "'");
    }
    return c;
  }
  c.kind = Curve::Kind::Bezier;
  if (it->is_array()) {
    if (it->size() != 4) fail(where + ": a bezier curve takes four numbers");
    const std::string at = where + ": a bezier curve's value";
    c.cx1 = number((*it)[0], at);
    c.cy1 = number((*it)[1], at);
    c.cx2 = number((*it)[2], at);
    c.cy2 = number((*it)[3], at);
  } else if (it->is_number()) {
    // The parts left out default to 0, 1 and 1, so "curve": 0.25 alone gives the control points
    // (0.25, 0) and (1, 1).
    c.cx1 = number(*it, where + ": curve");
    c.cy1 = number(key, "c2", 0, where);
    c.cx2 = number(key, "c3", 1, where);
    c.cy2 = number(key, "c4", 1, where);
  } else {
    fail(where + ": unreadable curve");
  }
  // Time must not run backwards along the curve.
  c.cx1 = std::clamp(c.cx1, 0.0, 1.0);
  // Only the x values, which stand for time, are held to 0..1: a cx2 of 1.3 becomes 1. The y
  // values stay as given, so a curve may overshoot its end values.
  c.cx2 = std::clamp(c.cx2, 0.0, 1.0);
  return c;
}

// Builds one SkeletonData from one JSON tree. Names are resolved to indexes while reading, so a
// reference to an unknown bone or slot fails here and not during play.
class Reader {
 public:
  // The scale applies to distances only: lengths, offsets, sizes and translate keys. Rotations and
  // scale factors are kept as written. The subset is held by reference and must outlive the
  // Reader.
  Reader(double scale, const std::optional<std::set<std::string, std::less<>>>& subset)
      : scale_(scale), subset_(subset) {}

  std::shared_ptr<SkeletonData> read(const json& root) {
    objectOf(root, "the file");
    // A missing section is allowed and leaves its list empty; one of the wrong type fails the
    // file.
    if (auto it = root.find("bones"); it != root.end()) readBones(arrayOf(*it, "bones"));
    if (auto it = root.find("slots"); it != root.end()) readSlots(arrayOf(*it, "slots"));
    if (auto it = root.find("skins"); it != root.end()) readSkins(*it);
    if (auto it = root.find("animations"); it != root.end()) {
      for (const auto& [name, anim] : objectOf(*it, "animations").items()) {
        // Without a subset all animations are read. With one, an animation outside it is skipped
        // before its content is looked at, so faults inside it do not fail the file.
        if (subset_ && !subset_->contains(name)) continue;
        readAnimation(name, objectOf(anim, "animation '" + name + "'"));
      }
    }
    // Moves the data out and leaves the Reader without any, so a Reader can read only once.
    return std::move(data_);
  }

 private:
  int boneIndex(const std::string& name, const std::string& where) const {
    const BoneData* b = data_->findBone(name);
    if (!b) fail(where + ": no bone '" + name + "'");
    // The index is copied out rather than the pointer kept, because adding another bone may move
    // the vector's elements.
    return b->index;
  }

  int slotIndex(const std::string& name, const std::string& where) const {
    const SlotData* s = data_->findSlot(name);
    if (!s) fail(where + ": no slot '" + name + "'");
    return s->index;
  }

  void readBones(const json& list) {
    for (const auto& b : list) {
      objectOf(b, "a bone");
      BoneData bone;
      bone.name = text(b, "name", "a bone").value_or("");
      std::string where = "bone '" + bone.name + "'";
      // Later sections and callers find bones by name and the scan stops at the first match, so a
      // second bone of the same name could never be reached.
      if (bone.name.empty() || data_->findBone(bone.name))
        fail(where + ": missing or repeated name");
      // The index is the bone's position in the list. The bone itself is appended last, so a
      // parent naming the bone itself or a later one is not found and fails the file.
      bone.index = static_cast<int>(data_->bones.size());
      // A parent must come before its children, so one pass in file order poses them all.
      if (auto parent = text(b, "parent", where)) bone.parent = boneIndex(*parent, where);
      bone.length = number(b, "length", 0, where) * scale_;
      bone.x = number(b, "x", 0, where) * scale_;
      bone.y = number(b, "y", 0, where) * scale_;
      bone.rotation = number(b, "rotation", 0, where);
      bone.scaleX = number(b, "scaleX", 1, where);
      bone.scaleY = number(b, "scaleY", 1, where);
      data_->bones.push_back(std::move(bone));
    }
  }

  void readSlots(const json& list) {
    for (const auto& s : list) {
      objectOf(s, "a slot");
      SlotData slot;
      slot.name = text(s, "name", "a slot").value_or("");
      std::string where = "slot '" + slot.name + "'";
      if (slot.name.empty() || data_->findSlot(slot.name))
        fail(where + ": missing or repeated name");
      slot.index = static_cast<int>(data_->slots.size());
      auto bone = text(s, "bone", where);
      if (!bone) fail(where + ": no bone given");
      slot.bone = boneIndex(*bone, where);
      // With no attachment named, the slot keeps -1 and starts out empty. The name need not exist
      // in a skin yet, since skins are read afterwards.
      if (auto att = text(s, "attachment", where))
        slot.attachment = data_->internAttachmentName(*att);
      slot.color = color(s, "color", where);
      data_->slots.push_back(std::move(slot));
    }
  }

  // Skins come as {"skin": {slot: {key: attachment}}} or as [{"name", "attachments"}].
  void readSkins(const json& skins) {
    if (skins.is_object()) {
      for (const auto& [name, slots] : skins.items()) readSkin(name, slots);
    } else if (skins.is_array()) {
      for (const auto& s : skins) {
        objectOf(s, "a skin");
        auto name = text(s, "name", "a skin");
        if (!name) fail("a skin has no name");
        auto it = s.find("attachments");
        // A skin without attachments is still kept as an empty one, so it can be found by name.
        readSkin(*name, it == s.end() ? json::object() : *it);
      }
    } else {
      fail("skins are neither an object nor a list");
    }
  }

  void readSkin(const std::string& name, const json& slots) {
    std::string where = "skin '" + name + "'";
    if (data_->findSkin(name)) fail(where + ": repeated name");
    Skin skin(name);
    for (const auto& [slotName, entries] : objectOf(slots, where).items()) {
      // Slots are already read at this point; a skin entry for an unknown slot fails the file,
      // even if the entry is empty.
      int slot = slotIndex(slotName, where);
      for (const auto& [key, att] : objectOf(entries, where + " slot '" + slotName + "'").items()) {
        std::string at = where + " attachment '" + key + "'";
        objectOf(att, at);
        // Meshes, bounding boxes, points, paths and clips are not drawn by this runtime.
        if (text(att, "type", at).value_or("region") != "region") continue;
        RegionAttachment region;
        region.key = key;
        // Each name falls back to the one before it: key "head" with only a path "a/b" gives name
        // "head" and path "a/b", and without the path both are "head".
        region.name = text(att, "name", at).value_or(key);
        region.path = text(att, "path", at).value_or(region.name);
        region.x = number(att, "x", 0, at) * scale_;
        region.y = number(att, "y", 0, at) * scale_;
        region.rotation = number(att, "rotation", 0, at);
        region.scaleX = number(att, "scaleX", 1, at);
        region.scaleY = number(att, "scaleY", 1, at);
        region.width = number(att, "width", 0, at) * scale_;
        region.height = number(att, "height", 0, at) * scale_;
        region.color = color(att, "color", at);
        // The key goes through the same id table as the slots' setup attachments and the animation
        // keys, which is what lets an id from either of them find this region.
        skin.add(slot, data_->internAttachmentName(key), std::move(region));
      }
    }
    data_->skins.push_back(std::move(skin));
  }

  // Keys that are not played still end the animation where the editor ends it.
  static void keepLastTime(const json& keys, double& duration) {
    // Unlike readKeys this does not fail: data that is not played is passed over when it has an
    // unexpected shape, and the times need not be in order.
    if (!keys.is_array()) return;
    for (const auto& key : keys) {
      if (!key.is_object()) continue;
      if (auto t = memberNumber<double>(key, "time")) duration = std::max(duration, *t);
    }
  }

  // The same through the nesting of timelines this runtime does not play (by constraint name,
  // or by skin, slot and attachment), however deep.
  static void keepLatestNestedTime(const json& v, double& duration) {
    // A list may hold keys itself and also deeper lists, so its items' own times are taken first
    // and then each nested item is searched. An object's own "time" counts only when the object
    // sits in a list.
    if (v.is_array()) {
      keepLastTime(v, duration);
      for (const auto& item : v) {
        if (item.is_structured()) keepLatestNestedTime(item, duration);
      }
    } else if (v.is_object()) {
      for (const auto& [key, item] : v.items()) {
        if (item.is_structured()) keepLatestNestedTime(item, duration);
      }
    }
  }

  // Reads each key's time, checking the keys run forwards; `each` reads the rest of a key.
  template <typename Each>
  void readKeys(const json& keys, const std::string& where, double& duration, Each each) {
    // Starting at 0 makes a negative first time fail. Equal times pass: 0, 0.5, 0.5 is accepted,
    // while 0.5, 0.4 is not. A key without a time counts as 0, so it can only stand among the keys
    // at time 0.
    double last = 0;
    for (const auto& key : arrayOf(keys, where)) {
      objectOf(key, where + " key");
      double time = number(key, "time", 0, where);
      if (time < last) fail(where + ": key times go backwards or below 0");
      last = time;
      duration = std::max(duration, time);
      each(key, time);
    }
  }

  // Fills one Animation from its bone and slot timelines. The duration is the largest key time met
  // in any timeline, played or not, so each branch below passes out.duration along.
  void readAnimation(const std::string& name, const json& anim) {
    Animation out;
    out.name = name;
    std::string where = "animation '" + name + "'";

    if (auto it = anim.find("bones"); it != anim.end()) {
      for (const auto& [boneName, timelines] : objectOf(*it, where + " bones").items()) {
        int bone = boneIndex(boneName, where);
        for (const auto& [kind, keys] :
             objectOf(timelines, where + " bone '" + boneName + "'").items()) {
          std::string at = where + " bone '" + boneName + "' " + kind;
          BoneTimeline tl;
          tl.bone = bone;
          if (kind == "rotate") {
            tl.kind = BoneTimeline::Kind::Rotate;
            tl.keys = KeyFrames(1);
            readKeys(keys, at, out.duration, [&](const json& k, double time) {
              // Takes "angle", else "value", else 0. The inner call runs first, so a malformed
              // "value" fails the file even beside a good "angle".
              double angle = number(k, "angle", number(k, "value", 0, at), at);
              tl.keys.add(time, &angle, curve(k, at));
            });
            // Runs after the last key is in, because it works on the timeline's keys as a whole.
            tl.keys.unwrapAngles();
          } else if (kind == "translate" || kind == "scale") {
            bool translate = kind == "translate";
            tl.kind = translate ? BoneTimeline::Kind::Translate : BoneTimeline::Kind::Scale;
            tl.keys = KeyFrames(2);
            // A missing axis means no change: offset 0 or factor 1. Only offsets are distances, so
            // with a loader scale of 0.5 a translate x of 10 is stored as 5, while a scale x of 2
            // stays 2.
            double fallback = translate ? 0 : 1;
            double factor = translate ? scale_ : 1;
            readKeys(keys, at, out.duration, [&](const json& k, double time) {
              double v[2] = {number(k, "x", fallback, at) * factor,
                             number(k, "y", fallback, at) * factor};
              tl.keys.add(time, v, curve(k, at));
            });
          } else {
            keepLastTime(keys, out.duration);  // shear and other bone keys are not played
            continue;
          }
          // A timeline with an empty key list is left out, so each stored one has at least one
          // key.
          if (!tl.keys.empty()) out.bones.push_back(std::move(tl));
        }
      }
    }

    if (auto it = anim.find("slots"); it != anim.end()) {
      for (const auto& [slotName, timelines] : objectOf(*it, where + " slots").items()) {
        int slot = slotIndex(slotName, where);
        for (const auto& [kind, keys] :
             objectOf(timelines, where + " slot '" + slotName + "'").items()) {
          std::string at = where + " slot '" + slotName + "' " + kind;
          if (kind == "attachment") {
            AttachmentTimeline tl;
            tl.slot = slot;
            readKeys(keys, at, out.duration, [&](const json& k, double time) {
              auto att = text(k, "name", at);
              tl.times.push_back(time);
              // A key with no name, or a null one, stores -1, which empties the slot from that
              // time. Times and names are pushed in pairs and must stay the same length. Curves
              // are not read here, as a name cannot be blended.
              tl.names.push_back(att ? data_->internAttachmentName(*att) : -1);
            });
            if (!tl.times.empty()) out.attachments.push_back(std::move(tl));
          } else if (kind == "color" || kind == "rgba") {
            ColorTimeline tl;
            tl.slot = slot;
            readKeys(keys, at, out.duration, [&](const json& k, double time) {
              // A key without a colour counts as opaque white.
              Color c = color(k, "color", at);
              double v[4] = {c.r, c.g, c.b, c.a};
              tl.keys.add(time, v, curve(k, at));
            });
            if (!tl.keys.empty()) out.colors.push_back(std::move(tl));
          } else {
            keepLastTime(keys, out.duration);
          }
        }
      }
    }

    // Events, draw-order changes, constraint and mesh timelines are not played either, but
    // their keys count towards the length.
    for (const auto& [kind, timelines] : anim.items()) {
      // Bones and slots were handled above, including the kinds there that are not played. A plain
      // value here is neither list nor object and adds nothing.
      if (kind != "bones" && kind != "slots") keepLatestNestedTime(timelines, out.duration);
    }
    data_->animations.push_back(std::move(out));
  }

  double scale_;
  const std::optional<std::set<std::string, std::less<>>>& subset_;
  std::shared_ptr<SkeletonData> data_ = std::make_shared<SkeletonData>();
};

// Why a text the JSON reader refused was refused; asked only once it has been.
std::string refusal(std::string_view text) {
  // The causes are tested in turn, and each test relies on the ones before it. Once the text is
  // known to be valid JSON, its first non-blank character tells whether the top level is an
  // object, and nesting depth is the cause that remains.
  if (text.size() > maxSkeletonFileBytes) {
    return "larger than " + std::to_string(maxSkeletonFileBytes) + " bytes";
  }
  if (!json::accept(text.begin(), text.end())) return "not valid JSON";
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || text[first] != '{') return "the file is not an object";
  return "nested deeper than " + std::to_string(maxJsonDepth) + " levels";
}

}  // namespace

SkeletonLoad SkeletonJson::readAsset(std::string_view relPath) const {
  auto file = resolveAsset(relPath);
  if (!file) return {nullptr, "skeleton '" + std::string(relPath) + "' is not among the assets"};
  return readFile(*file);
}

SkeletonLoad SkeletonJson::readFile(const std::filesystem::path& file) const {
  std::error_code ec;
  // The error_code form reports false for a missing or unreachable path instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    return {nullptr, "cannot read skeleton file " + file.string()};
  }
  auto size = std::filesystem::file_size(file, ec);
  // Refused unread, as a missing file: no skeleton we make comes near the bound.
  if (ec || size > maxSkeletonFileBytes) {
    return {nullptr, "skeleton file " + file.string() + " is larger than " +
                         std::to_string(maxSkeletonFileBytes) + " bytes"};
  }
  // The eng:: prefix is needed: inside this member function a bare readFile would name the member.
  auto text = eng::readFile(file);
  if (!text) return {nullptr, "cannot read skeleton file " + file.string()};
  return parse(*text, file.string());
}

SkeletonLoad SkeletonJson::parse(std::string_view text, std::string_view origin) const {
  auto root = parseJsonObject(text, maxSkeletonFileBytes);
  if (!root) return {nullptr, std::string(origin) + ": " + refusal(text)};
  try {
    // The Reader lives only for this statement, so its reference to subset_ cannot outlast the
    // loader. The empty second value means no error.
    return {Reader(scale_, subset_).read(*root), {}};
  } catch (const FileFault& e) {
    return {nullptr, std::string(origin) + ": " + e.what()};
  } catch (const json::exception& e) {
    // Faults raised by the JSON library itself end up in the same form as the Reader's own. Other
    // exceptions, such as running out of memory, pass through to the caller.
    return {nullptr, std::string(origin) + ": " + e.what()};
  }
}

}  // namespace eng
