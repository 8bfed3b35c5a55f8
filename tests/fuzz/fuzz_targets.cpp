/*
 * Feeds raw bytes to the record, skeleton and emitter loaders and aborts the process when an
 * accepted input breaks a rule checked here. Input that a loader rejects ends the call quietly.
 * The record and skeleton targets spend their first byte on choosing a variant and parse the rest,
 * while the emitter target parses the whole input. The record store and the emitters share one app
 * that lives across calls.
 */
#include "tests/fuzz/fuzz_targets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/particles/emitter.h"
#include "engine/skeleton/animation.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/util/aes_cipher.h"
#include "engine/util/json_util.h"

namespace fuzz_targets {
namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz target: %s\n", what.c_str());
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

// One small headless app for the whole process, drawing on, in a data folder of its own that
// goes at exit. Never destroyed: the record store and the emitters keep using it.
eng::App& fuzzApp() {
  static eng::App* app = [] {
    // atexit takes a plain function, so its lambda cannot capture and reaches the path through
    // this static. The static is built before the handler is registered and is therefore still
    // alive when the handler runs.
    static std::filesystem::path dir;
    std::string pattern = (std::filesystem::temp_directory_path() / "zuno-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters in place, which is why the pattern
    // is a mutable string.
    if (!mkdtemp(pattern.data())) fail("no temporary folder");
    dir = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    eng::AppConfig c;
    c.headless = true;
    c.dataDir = dir.string();
    c.windowWidth = 120;
    c.windowHeight = 80;
    // Seed, clock, time zone and locale are fixed so that they do not vary between runs of the
    // same input.
    c.seed = 1;
    c.timeEpoch = 1798761600;
    c.timeZone = "UTC";
    c.locale = "en_US";
    c.renderHeadless = true;
    return new eng::App(std::move(c));
  }();
  return *app;
}

// Views the input after its first byte without copying it. The input must not be empty, since
// size() - 1 would wrap to a huge length; both callers return early in that case.
std::string_view body(std::span<const std::uint8_t> input) {
  return {reinterpret_cast<const char*>(input.data()) + 1, input.size() - 1};
}

bool finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Every display object under the group, the group's own transform included.
void checkFinite(const eng::DisplayObject& o, const std::string& where) {
  if (!finite({o.x(), o.y(), o.rotation(), o.xScale(), o.yScale(), o.alpha()})) {
    fail("non-finite display transform of \"" + o.name() + "\" " + where);
  }
  if (auto* g = dynamic_cast<const eng::Group*>(&o)) {
    for (const auto& c : g->children()) checkFinite(*c, where);
  }
}

void checkSkeleton(eng::Skeleton& s, const std::string& where) {
  s.updateWorldTransform();
  for (auto& b : s.bones()) {
    eng::Point p = b.displayPosition();
    if (!finite({p.x, p.y, b.displayRotation()})) {
      fail("non-finite bone \"" + b.name() + "\" " + where);
    }
  }
  checkFinite(s.group(), where);
}

}  // namespace

void recordDecoder(std::span<const std::uint8_t> input) {
  static game::RecordStore store(fuzzApp());
  static const eng::AesCipher cipher = eng::AesCipher::fromPassphrase(config::dataFileEncKey);
  if (input.empty()) return;
  std::string_view text = body(input);
  std::optional<Json> record;
  // The remainder picks the form, so a first byte of 5 gives 2 and takes the default branch.
  switch (input[0] % 3) {
    case 0:
      record = store.decodeRecord(text);
      break;
    case 1:
      record = store.decodeCloudCopy(text);
      break;
    default: {
      if (text.size() > game::maxRecordBytes / 2) return;
      auto encrypted = cipher.encrypt(text);
      if (!encrypted) fail("the record cipher refused a text");
      record = store.decodeRecord(*encrypted);
    }
  }
  if (!record) return;
  if (!record->is_object()) fail("a decoded record is not an object");

  game::completeGameRecord(*record, "en");
  // contains comes first because operator[] on a mutable json object would insert a null for a
  // missing key.
  const Json* scores = record->contains("lastScores") ? &(*record)["lastScores"] : nullptr;
  if (!scores || !scores->is_array() || scores->size() != 10) {
    fail("a completed record has no list of ten lastScores");
  }
  for (const auto& s : *scores) {
    if (!s.is_number() || !std::isfinite(s.get<double>())) fail("a lastScores entry is no number");
  }

  auto again = store.encodeRecord(*record);
  if (!again) fail("a completed record does not encrypt");
  auto back = store.decodeRecord(*again);
  if (!back || *back != *record) fail("a completed record read back differs");
  auto cloud = store.decodeCloudCopy(game::encodeB64(*again));
  if (!cloud || *cloud != *record) fail("a completed record's cloud copy read back differs");
}

void skeletonLoader(std::span<const std::uint8_t> input) {
  static constexpr double kScales[] = {1, 0.5, 2, 0.25, 1e-6, 1e6};
  if (input.empty()) return;
  std::string_view text = body(input);
  eng::SkeletonJson json;
  // A first byte of 131 (0x83) gives 131 % 6 = 5 and so the scale 1e6; its top bit is set too, so
  // it also asks for the subset below.
  json.setScale(kScales[input[0] % std::size(kScales)]);
  if (input[0] & 0x80) {
    // Only every other animation the whole file names.
    eng::SkeletonLoad whole = eng::SkeletonJson{}.parse(text);
    if (!whole) return;
    std::set<std::string, std::less<>> subset;
    for (std::size_t i = 0; i < whole.data->animations.size(); i += 2) {
      subset.insert(whole.data->animations[i].name);
    }
    json.setAnimationSubset(std::move(subset));
  }
  eng::SkeletonLoad load = json.parse(text);
  if (!load) return;

  eng::Skeleton skeleton(load.data);
  skeleton.setImageHook([](const eng::RegionAttachment& a) -> eng::DisplayObjectPtr {
    auto rect = eng::Rect::create(0, 0, 1, 1);
    rect->setName(a.name);
    return rect;
  });
  checkSkeleton(skeleton, "in the setup pose");
  for (const auto& skin : load.data->skins) {
    skeleton.setSkin(skin.name());
    // Reset here so that the next check is not made in the pose the previous skin's last animation
    // left.
    skeleton.setToSetupPose();
    checkSkeleton(skeleton, "with skin \"" + skin.name() + "\"");
    for (const auto& animation : load.data->animations) {
      // No reset comes between animations, so each is applied over the pose the one before left
      // behind.
      for (double t : {0.0, animation.duration / 2, animation.duration}) {
        animation.apply(skeleton, t, false, 1);
        checkSkeleton(skeleton, "in \"" + animation.name + "\" at " + std::to_string(t));
      }
    }
  }
}

void emitterLoader(std::span<const std::uint8_t> input) {
  eng::App& app = fuzzApp();
  std::string_view text{reinterpret_cast<const char*>(input.data()), input.size()};
  auto j = eng::parseJsonObject(text, eng::Emitter::maxEmitterFileBytes);
  if (!j) return;
  auto emitter = eng::Emitter::create(eng::EmitterParams::fromJson(*j));
  emitter->setPosition(60, 40);
  app.stage().insert(emitter);
  for (int frame = 0; frame < 60; ++frame) {
    app.step();
    if (emitter->particleCount() > std::size_t(eng::Emitter::kParticleLimit)) {
      fail("an emitter holds more than its particle limit");
    }
  }
  // The app outlives this call, so an emitter left on the stage would still be there while later
  // inputs run.
  emitter->removeSelf();
}

}  // namespace fuzz_targets
