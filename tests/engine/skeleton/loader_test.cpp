/*
 * Loads fixture rigs and short inline JSON texts and checks the data the loader builds or the
 * error it returns. Nothing is posed or drawn here; the tests look things up by name in the loaded
 * data and compare fields. A load tests true on success and otherwise carries an error text, which
 * the bad-input test searches for a telling fragment.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/skeleton/animation.h"
#include "engine/skeleton/skeleton_json.h"
#include "skeleton_fixture.h"

using skeleton_test::fixture;
using skeleton_test::load;

namespace {

TEST(SkeletonLoader, ScaleAppliesToDistancesButNotToAngles) {
  auto one = load("two_bones.json", 1);
  auto two = load("two_bones.json", 2);
  ASSERT_TRUE(one && two);
  const eng::BoneData* u1 = one->findBone("upper");
  const eng::BoneData* u2 = two->findBone("upper");
  EXPECT_DOUBLE_EQ(u2->x, 2 * u1->x);
  EXPECT_DOUBLE_EQ(u2->y, 2 * u1->y);
  EXPECT_DOUBLE_EQ(u2->length, 2 * u1->length);
  EXPECT_DOUBLE_EQ(u2->rotation, u1->rotation);
  EXPECT_DOUBLE_EQ(u2->scaleX, 1);

  // Ids are used only with the skeleton data that gave them, so the second load is asked for its
  // own.
  int l = one->attachmentNameId("l");
  const eng::RegionAttachment* a1 = one->defaultSkin()->find(1, l);
  const eng::RegionAttachment* a2 = two->defaultSkin()->find(1, two->attachmentNameId("l"));
  ASSERT_TRUE(a1 && a2);
  EXPECT_DOUBLE_EQ(a2->x, 2 * a1->x);
  EXPECT_DOUBLE_EQ(a2->width, 2 * a1->width);
  EXPECT_DOUBLE_EQ(a2->height, 2 * a1->height);

  // Translate keys are distances, scale keys are factors.
  auto keysAt = [](const eng::SkeletonData& d, eng::BoneTimeline::Kind kind) {
    for (const auto& tl : d.findAnimation("slide")->bones) {
      if (tl.kind == kind) {
        double v[2];
        tl.keys.sample(1, v);
        return v[0];
      }
    }
    return -1.0;
  };
  EXPECT_DOUBLE_EQ(keysAt(*one, eng::BoneTimeline::Kind::Translate), 4);
  EXPECT_DOUBLE_EQ(keysAt(*two, eng::BoneTimeline::Kind::Translate), 8);
  EXPECT_DOUBLE_EQ(keysAt(*two, eng::BoneTimeline::Kind::Scale), 3);
}

TEST(SkeletonLoader, ReadsBothSkinFormsAndSkipsWhatItDoesNotPlay) {
  auto rig = load("rig.json");  // skins as a list, a mesh, constraints, events, shear keys
  ASSERT_TRUE(rig);
  ASSERT_NE(rig->findSkin("red"), nullptr);
  const eng::Skin* def = rig->defaultSkin();
  ASSERT_NE(def, nullptr);
  // No region attachment is stored under this name: the mesh was left out without failing the
  // load.
  EXPECT_EQ(def->find(0, rig->attachmentNameId("bodyMesh")), nullptr);
  // A skin finds an attachment by slot index and key, "hat" here, while the name is what the
  // tests' image hooks read. The path equals the name for this one; the blue skin's hat has a path
  // of its own.
  const eng::RegionAttachment* hat = def->find(1, rig->attachmentNameId("hat"));
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->key, "hat");
  EXPECT_EQ(hat->name, "hats/plain");
  EXPECT_EQ(hat->path, "hats/plain");
  const eng::RegionAttachment* blue = rig->findSkin("blue")->find(1, rig->attachmentNameId("hat"));
  EXPECT_EQ(blue->path, "images/blueHat");

  auto objectForm = load("two_bones.json");  // skins as an object
  ASSERT_TRUE(objectForm);
  EXPECT_NE(objectForm->defaultSkin(), nullptr);
}

TEST(SkeletonLoader, DurationIsTheLastKeyTime) {
  auto rig = load("rig.json");
  ASSERT_TRUE(rig);
  struct Case {
    const char* animation;
    double seconds;
  };
  for (Case c : {Case{"turn", 0.75}, Case{"hold", 0.5}, Case{"blink", 1}, Case{"withExtras", 2.5},
                 Case{"bentOnly", 1.25}}) {
    const eng::Animation* a = rig->findAnimation(c.animation);
    ASSERT_NE(a, nullptr) << c.animation;
    EXPECT_DOUBLE_EQ(a->duration, c.seconds) << c.animation;
  }
  EXPECT_EQ(rig->findAnimation("nonexistent"), nullptr);
}

TEST(SkeletonLoader, SubsetReadsOnlyTheNamedAnimations) {
  eng::SkeletonJson json;
  // A wanted name that the file lacks is no error, so three names give two animations. "ease" is
  // in the file but was not asked for.
  json.setAnimationSubset({"turn", "hold", "notInTheFile"});
  eng::SkeletonLoad loaded = json.readFile(fixture("rig.json"));
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded.data->animations.size(), 2u);
  EXPECT_NE(loaded.data->findAnimation("turn"), nullptr);
  EXPECT_NE(loaded.data->findAnimation("hold"), nullptr);
  EXPECT_EQ(loaded.data->findAnimation("ease"), nullptr);
  EXPECT_EQ(loaded.data->findAnimation("notInTheFile"), nullptr);
}

TEST(SkeletonLoader, BadFilesGiveAnErrorValue) {
  struct Case {
    const char* what;
    const char* text;
    const char* mentions;
  };
  // In "unknown parent" the bone does exist but is listed after its child, so parents have to come
  // first. The ghost bone fails even with an empty key list, so bone names are checked whether or
  // not there are keys.
  const Case cases[] = {
      {"not JSON", "{\"bones\": [", "not valid JSON"},
      {"not an object", "[1, 2]", "not an object"},
      {"unknown parent", R"({"bones": [{"name": "a", "parent": "later"}, {"name": "later"}]})",
       "no bone 'later'"},
      {"slot on no bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
       "no bone 'b'"},
      {"skin on no slot", R"({"skins": {"default": {"ghost": {"x": {}}}}})", "no slot 'ghost'"},
      {"bad colour",
       R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
       "colour"},
      {"number as text", R"({"bones": [{"name": "a", "x": "12"}]})", "'x' is not a number"},
      {"keys backwards",
       R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
       "backwards"},
      {"animated ghost bone", R"({"animations": {"m": {"bones": {"ghost": {"rotate": []}}}}})",
       "no bone 'ghost'"},
      {"bad curve",
       R"({"bones": [{"name": "a"}], "animations": {"m": {"bones": {"a": {"rotate": [{"curve": [1, 2]}]}}}}})",
       "bezier"},
  };
  eng::SkeletonJson json;
  for (const Case& c : cases) {
    eng::SkeletonLoad loaded = json.parse(c.text, "case");
    EXPECT_FALSE(loaded) << c.what;
    EXPECT_NE(loaded.error.find(c.mentions), std::string::npos) << c.what << ": " << loaded.error;
  }

  // The folder holds no such file, and a failed read comes back as a false load, just like a
  // failed parse.
  testing_support::TempDir dir;
  EXPECT_FALSE(json.readFile(dir.path() / "absent.json"));
  EXPECT_FALSE(json.readAsset("../outside.json"));
  EXPECT_FALSE(json.readAsset("jsons/absent-skeleton.json"));
}

}  // namespace
