// The generated placeholder set: every manifest path exists and loads through the engine, the
// skeletons hold what the actors play, timings meet what the game times by them, and nothing the
// game's code names is missing from the manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/build_paths.h"
#include "engine/app/assets.h"
#include "engine/audio/audio.h"
#include "engine/display/image.h"
#include "engine/display/pixels.h"
#include "engine/display/text.h"
#include "engine/particles/emitter.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/support/test_app.h"
#include "tools/assetgen/emitters.h"
#include "runner/world.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/images.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/skeletons.h"

namespace {

namespace fs = std::filesystem;
using assetgen::AssetKind;

const fs::path kRoot = config::kGeneratedAssetRoot;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

eng::SkeletonDataPtr loadSkeleton(const std::string& path) {
  eng::SkeletonJson json;
  eng::SkeletonLoad load = json.readFile(kRoot / path);
  EXPECT_TRUE(load) << path << ": " << load.error;
  return load.data;
}

double durationOf(const eng::SkeletonData& data, const std::string& name) {
  const eng::Animation* a = data.findAnimation(name);
  return a ? a->duration : -1;
}

TEST(AssetManifest, PathsAreUniqueSafeAndSorted) {
  const auto& m = assetgen::assetManifest();
  ASSERT_GT(m.size(), 900u);
  for (std::size_t i = 0; i < m.size(); ++i) {
    EXPECT_TRUE(eng::isSafeRelativePath(m[i].path)) << m[i].path;
    if (i > 0) {
      EXPECT_LT(m[i - 1].path, m[i].path);
    }
    EXPECT_EQ(assetgen::findAsset(m[i].path), &m[i]);
  }
  EXPECT_EQ(assetgen::findAsset("images/NoSuchThing.png"), nullptr);
}

// The computed names the screens build from ids and numbers.
TEST(AssetManifest, HoldsComputedPaths) {
  for (const char* path :
       {"images/album/Cards Frames000.png", "images/album/Cards Frames007.png", "images/album/Cards Frames180.png",
        "images/album/42.jpg", "balls/JastorYellowBall.png", "balls/Ball001.png", "images/shop/skins/Yusko.png",
        "images/shop/skins/small/Turo.png", "images/shop/skills/KolaniCard.png", "images/shop/skills/Bar9.png",
        "images/shop/boosts.png", "images/languages/tr.png", "images/Scoreboard/SreeUnit8.png",
        "sounds/Multiplier08.mp3", "sounds/players/DravikStarter02.mp3", "sounds/players/YuskoFall01.mp3",
        "images/AnnoyingKid05Hitbox.png", "HeroResized/KolaniSkin/BodyTop_Menu.png",
        "HeroResized/DravikSkin/LegFrontBottom_Menu.png", "Kids/BadGuy06/Face.png", "fire.png"}) {
    EXPECT_NE(assetgen::findAsset(path), nullptr) << path;
  }
  // Silent skins have no voices; the ball attachment is always substituted, never drawn itself.
  EXPECT_EQ(assetgen::findAsset("sounds/players/TuroJump01.mp3"), nullptr);
  EXPECT_EQ(assetgen::findAsset("HeroResized/WempoSkin/Ball001.png"), nullptr);
}

TEST(GeneratedAssets, EveryPathExistsAndDecodes) {
  testing_support::HeadlessApp app;
  eng::setAssetRoots({kRoot});
  eng::Audio& audio = app->service<eng::Audio>();
  for (const assetgen::Asset& a : assetgen::assetManifest()) {
    const fs::path file = kRoot / a.path;
    ASSERT_TRUE(fs::is_regular_file(file)) << a.path;
    switch (a.kind) {
      case AssetKind::Image: {
        eng::PixelImage img = eng::readImageFile(file);
        EXPECT_FALSE(img.empty()) << a.path;
        break;
      }
      case AssetKind::Sheet: {
        auto sheet = eng::ImageSheet::load(a.path, a.sheet.frameWidth, a.sheet.frameHeight, a.sheet.frames);
        ASSERT_TRUE(sheet) << a.path;
        EXPECT_EQ(sheet->frameCount(), a.sheet.frames) << a.path;
        break;
      }
      case AssetKind::Sound: {
        eng::Sound s = audio.loadSound(a.path);
        EXPECT_FALSE(s.empty()) << a.path;
        EXPECT_GT(s.durationMs(), 0) << a.path;
        break;
      }
      case AssetKind::Skeleton:
        loadSkeleton(a.path);
        break;
      case AssetKind::Emitter: {
        auto doc = nlohmann::json::parse(readAll(file), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << a.path;
        for (const std::string& key : assetgen::emitterKeys()) EXPECT_TRUE(doc.contains(key)) << a.path << " " << key;
        auto emitter = eng::Emitter::load(a.path);
        ASSERT_TRUE(emitter) << a.path;
        EXPECT_TRUE(emitter->textureFile()) << a.path;
        auto texture = eng::resolveAssetBeside(a.path, doc.value("textureFileName", ""));
        ASSERT_TRUE(texture) << a.path;
        EXPECT_FALSE(eng::readImageFile(*texture).empty()) << a.path;
        break;
      }
    }
  }
  EXPECT_TRUE(eng::missingAssets().empty());
}

// Hitboxes are traced for physics outlines: clear around the body, opaque inside it.
TEST(GeneratedAssets, HitboxesAreOpaqueWhereTheBodyIs) {
  for (const char* path : {"images/AnnoyingKid01Hitbox.png", "images/AnnoyingKid04Hitbox.png", "images/ConeHitbox.png",
                           "images/Barrel_Hitbox.png", "WaterBot/Hitbox.png", "images/coin.png"}) {
    eng::PixelImage img = eng::readImageFile(kRoot / path);
    ASSERT_FALSE(img.empty()) << path;
    int opaque = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) opaque += img.at(x, y)[3] == 255;
    }
    EXPECT_EQ(img.at(img.width / 2, img.height * 3 / 4)[3], 255) << path;
    EXPECT_GT(opaque, img.width * img.height / 3) << path;
    EXPECT_LT(opaque, img.width * img.height) << path;
  }
}

// A picture carries no word: the screens write their texts in the player's language over the
// pictures, so a word painted under them would show twice or in English. Numbers, single signs
// and the game's own name are no words; the language flags carry their language's code. The
// figures' pictures are the rigs' own and checked with them.
TEST(GeneratedAssets, PicturesCarryNoWords) {
  std::set<std::string> rigPictures;
  for (const assetgen::PartImage& part : assetgen::rigImages()) rigPictures.insert(part.path);
  for (const assetgen::Asset& a : assetgen::assetManifest()) {
    if (a.kind != AssetKind::Image && a.kind != AssetKind::Sheet) continue;
    if (rigPictures.count(a.path) || a.path.rfind("images/languages/", 0) == 0) continue;
    for (const std::string& text : assetgen::textsOnImage(a)) {
      // A run of two or more letters is a word.
      int letters = 0, longest = 0;
      for (char ch : text) {
        letters = std::isalpha(static_cast<unsigned char>(ch)) ? letters + 1 : 0;
        longest = std::max(longest, letters);
      }
      EXPECT_TRUE(longest < 2 || text == "ZUNO") << a.path << ": \"" << text << "\"";
    }
  }
}

// The figures' pictures carry no word either, but for the few whose word is the figure itself:
// the praise words the comments figure pops up and the goal's flashing sign.
TEST(GeneratedSkeletons, PicturesCarryNoWords) {
  const std::set<std::string> worded = {"Comments/Amazing.png", "Comments/Superb.png", "Comments/Wow.png",
                                        "Comments/Nice.png", "Goal/Sign.png"};
  for (const assetgen::PartImage& part : assetgen::rigImages()) {
    if (worded.count(part.path)) continue;
    int letters = 0, longest = 0;
    for (char ch : part.label) {
      letters = std::isalpha(static_cast<unsigned char>(ch)) ? letters + 1 : 0;
      longest = std::max(longest, letters);
    }
    EXPECT_LT(longest, 2) << part.path << ": \"" << part.label << "\"";
  }
}

// An animation moves a figure's part by offsets from where its setup pose puts it: the message
// figure's face comes to rest at its setup place, beside the cloud, and the tutorial finger's
// tip presses onto the figure's own place (the touch it shows).
TEST(GeneratedSkeletons, PartsComeToRestWhereTheirSetupPutsThem) {
  auto rigOf = [](const std::string& path) -> const nlohmann::json* {
    for (const assetgen::Rig& r : assetgen::rigs()) {
      if (r.path == path) return &r.json;
    }
    return nullptr;
  };
  auto bone = [](const nlohmann::json& rig, const std::string& name) {
    for (const auto& b : rig["bones"]) {
      if (b["name"] == name) return b;
    }
    return nlohmann::json();
  };
  const nlohmann::json* msg = rigOf("BoosterMsg.json");
  ASSERT_NE(msg, nullptr);
  const auto& rest = (*msg)["animations"]["animation"]["bones"]["MsgHero"]["translate"].back();
  EXPECT_EQ(rest["x"].get<double>(), 0);
  EXPECT_EQ(rest["y"].get<double>(), 0);

  const nlohmann::json* hand = rigOf("Tutorialhand/finger.json");
  ASSERT_NE(hand, nullptr);
  const nlohmann::json finger = bone(*hand, "Finger");
  const double height = (*hand)["skins"]["default"]["Finger"]["Finger"]["height"].get<double>();
  double lowestTip = 1e9;  // y up: the tip is the picture's top edge
  for (const auto& k : (*hand)["animations"]["Tap"]["bones"]["Finger"]["translate"]) {
    lowestTip = std::min(lowestTip, finger["y"].get<double>() + k["y"].get<double>() + height / 2);
  }
  EXPECT_NEAR(lowestTip, 0, 2);
}

// Each field's rows, hung where the runner hangs them, leave no strip of the screen uncovered
// from the top of a 4:3 screen (y -20) to its bottom (y 340): somewhere in every line one row
// is opaque across its whole width, so no black shows between sky and ground.
TEST(GeneratedAssets, FieldRowsCoverTheScreenTopToBottom) {
  constexpr int kTop = -20, kBottom = 340;
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    std::vector<bool> covered(kBottom - kTop, false);
    for (const auto* rows : {&game::backgroundRows(), &game::foregroundRows()}) {
      for (const game::LayerRow& row : *rows) {
        if (row.isGroup() || row.level != level) continue;
        const eng::PixelImage img = eng::readImageFile(kRoot / row.image);
        ASSERT_FALSE(img.empty()) << row.image;
        const double h = img.height * row.scaleY;
        const double top = row.hangs ? row.y : row.y - h / 2;
        for (int py = 0; py < img.height; ++py) {
          bool solid = true;
          for (int px = 0; px < img.width && solid; ++px) solid = img.at(px, py)[3] == 255;
          if (!solid) continue;
          const int from = static_cast<int>(std::ceil(top + py * row.scaleY));
          const int to = static_cast<int>(std::floor(top + (py + 1) * row.scaleY));
          for (int y = std::max(from, kTop); y < std::min(to + 1, kBottom); ++y) covered[y - kTop] = true;
        }
      }
    }
    for (int y = kTop; y < kBottom; ++y) EXPECT_TRUE(covered[y - kTop]) << "no row covers y " << y;
  }
}

TEST(GeneratedAssets, SheetsHaveTheirFrameGrids) {
  struct Case {
    const char* path;
    int w, h, frames;
  };
  for (Case c : {Case{"images/KickToStartAnimation.png", 121, 187, 13}, Case{"images/ObstacleArrow.png", 95, 155, 34},
                 Case{"images/BallOverMarker.png", 300, 313, 7}, Case{"images/soccerSprite.png", 50, 82, 6}}) {
    eng::PixelImage img = eng::readImageFile(kRoot / c.path);
    ASSERT_EQ(img.width % c.w, 0) << c.path;
    int columns = img.width / c.w;
    EXPECT_GE(columns * (img.height / c.h), c.frames) << c.path;
  }
}

struct RigCase {
  const char* path;
  std::vector<std::string> skins;
  std::vector<std::string> animations;
};

// What each actor sets by name.
const std::vector<RigCase> kRigCases = {
    {"jsons/Hero.json",
     {"Dravik", "Marosh", "Turo", "Quillan", "Zephro", "Brantu", "Kolani", "Sorvano", "Yusko"},
     {"MenuIdle", "Walk", "Run", "Jump", "Jump3", "FallRollOver", "FallRollOver2", "Bummer01", "Bummer02",
      "DribbleRunLeft", "DribbleRunRight", "DribbleLeft", "DribbleRight", "MenuDribble", "MenuDribble2",
      "MenuDribble3"}},
    {"jsons/Enemy.json",
     {"BadGuy01", "BadGuy02", "BadGuy03", "BadGuy04", "BadGuy05", "BadGuy06"},
     {"EnemyCrouch", "EnemyCrouch2", "EnemyStand", "EnemySlide", "EnemyTall"}},
    {"ars.json", {"BadGuy01"}, {"Run", "EnemyStand", "EnemyCatch"}},
    {"Coach.json", {"Coach"}, {"Run", "EnemyStand"}},
    {"Bubble/CoachBubble.json", {}, {"GoodIn", "BadIn"}},
    {"WaterBot/WaterBot.json", {}, {"Idel"}},
    {"Goal/Goal.json", {}, {"GoalIn", "Score"}},
    {"Coin.json", {}, {"Coin", "Collect"}},
    {"KickBooster.json", {}, {"animation", "Collect"}},
    {"Comments/comments.json", {}, {"Amazing", "Superb", "Wow", "Nice", "Resume"}},
    {"Coin/CoinSplashSmall.json", {}, {"animation"}},
    {"Coin/CoinSplasBig.json", {}, {"animation"}},
    {"Coin/TrophieReward.json", {}, {"animation"}},
    {"BoosterMsg.json", {}, {"animation"}},
    {"BG/ContinueScreen.json", {}, {"CountDown"}},
    {"Tutorialhand/finger.json", {}, {"Tap"}},
    {"Packs/Pack.json", {"Common", "Rare", "Epic"}, {"Open"}},
    {"jsons/PacksScreen.json", {}, {"Empty", "NewBall", "Open"}},
    {"Promotion Wings/PromoWings.json", {}, {"animation"}},
    {"WatchAdBtn.json", {}, {"Drop", "Idel", "Idel_Down", "Open"}},
    {"Btns/WatchAdContinue.json", {}, {"Drop", "Idel", "Idel_Down"}},
};

TEST(GeneratedSkeletons, HoldTheNamedSkinsAndAnimations) {
  ASSERT_EQ(kRigCases.size(), assetgen::rigs().size());
  for (const RigCase& c : kRigCases) {
    auto data = loadSkeleton(c.path);
    ASSERT_TRUE(data);
    for (const std::string& s : c.skins) EXPECT_NE(data->findSkin(s), nullptr) << c.path << " skin " << s;
    for (const std::string& a : c.animations) EXPECT_GT(durationOf(*data, a), 0) << c.path << " " << a;
  }
}

// Every attachment a figure can show resolves to a generated picture, except the shared ball,
// which each actor substitutes.
TEST(GeneratedSkeletons, EveryAttachmentHasItsPicture) {
  const std::map<std::string, std::string> folders = {
      {"Bubble/CoachBubble.json", "Bubble/"}, {"WaterBot/WaterBot.json", "WaterBot/"}, {"Goal/Goal.json", "Goal/"},
      {"Coin.json", "Coin/"}, {"KickBooster.json", "Blue/"}, {"Comments/comments.json", "Comments/"},
      {"Coin/CoinSplashSmall.json", "Coin/"}, {"Coin/CoinSplasBig.json", "Coin/"}, {"Coin/TrophieReward.json", "Coin/"},
      {"BoosterMsg.json", "HeroMsg/"}, {"BG/ContinueScreen.json", "BG/ContinueBtns/"},
      {"Tutorialhand/finger.json", "Tutorialhand/"}, {"Packs/Pack.json", "Packs/"},
      {"jsons/PacksScreen.json", "PacksScreen/"}, {"Promotion Wings/PromoWings.json", "Promotion Wings/"},
      {"WatchAdBtn.json", "Coin/"}, {"Btns/WatchAdContinue.json", "Btns/"}};
  int checked = 0;
  for (const assetgen::Rig& rig : assetgen::rigs()) {
    auto folder = folders.find(rig.path);
    std::string prefix = folder == folders.end() ? "" : folder->second;
    for (const auto& [skin, slots] : rig.json["skins"].items()) {
      for (const auto& [slot, attachments] : slots.items()) {
        for (const auto& [key, a] : attachments.items()) {
          std::string name = a.value("name", key);
          if (name == "HeroResized/WempoSkin/Ball001") continue;
          ++checked;
          EXPECT_TRUE(fs::is_regular_file(kRoot / (prefix + name + ".png"))) << rig.path << " " << skin << " " << name;
        }
      }
    }
  }
  EXPECT_GT(checked, 150);
}

TEST(GeneratedSkeletons, HeroRigHasThePosedBonesAndNamedAttachments) {
  auto data = loadSkeleton("jsons/Hero.json");
  ASSERT_TRUE(data);
  for (const char* bone : {"Hip", "LegFrontTop", "LegFrontBottom", "LegBackTop", "LegBackBottom"}) {
    EXPECT_NE(data->findBone(bone), nullptr) << bone;
  }
  const eng::Skin* kolani = data->findSkin("Kolani");
  ASSERT_NE(kolani, nullptr);
  std::set<std::string> names;
  for (const eng::SlotData& slot : data->slots) {
    if (slot.attachment < 0) continue;
    const eng::RegionAttachment* a = kolani->find(slot.index, slot.attachment);
    if (!a && data->defaultSkin()) a = data->defaultSkin()->find(slot.index, slot.attachment);
    if (a) names.insert(a->name);
  }
  for (const char* part : {"BodyTop", "BodyBottom", "ArmFrontSleeve", "ArmBackSleeve", "LegFrontTop", "LegFrontBottom",
                           "LegBackTop", "LegBackBottom", "LegFrontShoe", "LegBackShoe", "Head"}) {
    EXPECT_TRUE(names.count(std::string("HeroResized/KolaniSkin/") + part)) << part;
  }
  EXPECT_TRUE(names.count("HeroResized/WempoSkin/Ball001"));
}

// The game times sequences by these lengths (jump landing, cycles kept in step, the pack's cards
// flipping in at 2850 ms, the resume countdown, bursts and words hiding after one run).
TEST(GeneratedSkeletons, DurationsMeetWhatTheGameTimesByThem) {
  auto hero = loadSkeleton("jsons/Hero.json");
  ASSERT_TRUE(hero);
  EXPECT_DOUBLE_EQ(durationOf(*hero, "Jump"), 1.3);
  EXPECT_DOUBLE_EQ(durationOf(*hero, "Jump3"), 1.3);
  for (const char* d : {"DribbleLeft", "DribbleRight"}) EXPECT_DOUBLE_EQ(durationOf(*hero, d), durationOf(*hero, "Walk"));
  for (const char* d : {"DribbleRunLeft", "DribbleRunRight"}) {
    EXPECT_DOUBLE_EQ(durationOf(*hero, d), durationOf(*hero, "Run"));
  }
  auto pack = loadSkeleton("Packs/Pack.json");
  ASSERT_TRUE(pack);
  EXPECT_LE(durationOf(*pack, "Open"), 2.8);
  auto coin = loadSkeleton("Coin.json");
  ASSERT_TRUE(coin);
  EXPECT_NEAR(durationOf(*coin, "Collect"), 0.5, 0.1);
  auto comments = loadSkeleton("Comments/comments.json");
  ASSERT_TRUE(comments);
  EXPECT_DOUBLE_EQ(durationOf(*comments, "Resume"), 3.0);
  for (const char* w : {"Amazing", "Superb", "Wow", "Nice"}) EXPECT_LT(durationOf(*comments, w), 2.0) << w;
  auto countdown = loadSkeleton("BG/ContinueScreen.json");
  ASSERT_TRUE(countdown);
  EXPECT_GE(durationOf(*countdown, "CountDown"), 2.0);
  EXPECT_LE(durationOf(*countdown, "CountDown"), 6.0);
  for (const char* burst : {"Coin/CoinSplashSmall.json", "Coin/CoinSplasBig.json", "Coin/TrophieReward.json"}) {
    auto b = loadSkeleton(burst);
    ASSERT_TRUE(b);
    EXPECT_LT(durationOf(*b, "animation"), 2.0) << burst;
  }
}

// The jump rises and comes back down before the runner counts the hero as landed (300 ms of real
// time before the end, at 1.3 times normal speed: 0.91 s into the animation).
TEST(GeneratedSkeletons, JumpLandsBeforeTheLandingMark) {
  const nlohmann::json* hero = nullptr;
  for (const assetgen::Rig& r : assetgen::rigs()) {
    if (r.path == "jsons/Hero.json") hero = &r.json;
  }
  ASSERT_NE(hero, nullptr);
  for (const char* jump : {"Jump", "Jump3"}) {
    const auto& keys = (*hero)["animations"][jump]["bones"]["Hip"]["translate"];
    double peak = 0, landed = -1;
    for (const auto& k : keys) {
      peak = std::max(peak, k["y"].get<double>());
      if (landed < 0 && peak > 0 && k["y"].get<double>() <= 0) landed = k["time"].get<double>();
    }
    EXPECT_GT(peak, 40) << jump;
    EXPECT_GT(landed, 0) << jump;
    EXPECT_LE(landed, 1.3 - 0.3 * 1.3) << jump;
  }
}

TEST(GeneratedAssets, GenerationIsDeterministic) {
  testing_support::TempDir a, b;
  ASSERT_TRUE(assetgen::generateAll(a.path()).empty());
  ASSERT_TRUE(assetgen::generateAll(b.path()).empty());
  for (const assetgen::Asset& asset : assetgen::assetManifest()) {
    ASSERT_EQ(readAll(a.path() / asset.path), readAll(b.path() / asset.path)) << asset.path;
  }
  // A file the manifest does not name is removed from the set.
  std::ofstream(a.path() / "images" / "Stale.png") << "x";
  ASSERT_TRUE(assetgen::generateAll(a.path()).empty());
  EXPECT_FALSE(fs::exists(a.path() / "images" / "Stale.png"));
}

TEST(GameFonts, EveryNamedFontMapsToAnInstalledFile) {
  for (const char* font : {"UnitedSansRgHv", "UnitedItalicRgHv", "UnitedSansRgStencil", "UnitedSansRgBk",
                           "UnitedSansRgMd", "troika", "Helvetica", "system"}) {
    EXPECT_TRUE(fs::is_regular_file(eng::fontFileFor(font))) << font;
  }
}

// The string literals of a C++ source with where each starts (escapes kept as written).
std::vector<std::pair<std::size_t, std::string>> stringLiterals(const std::string& text) {
  std::vector<std::pair<std::size_t, std::string>> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') {  // a line comment
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (text[i] == '\'' ) {  // a character literal such as '"'
      i = text.find('\'', i + 2);
      if (i == std::string::npos) break;
    } else if (text[i] == '"') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] != '"' && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
      out.emplace_back(i, text.substr(i + 1, j - i - 1));
      i = j;
    }
  }
  return out;
}

bool looksLikeAssetPath(const std::string& s) {
  for (const char* ext : {".png", ".jpg", ".json", ".mp3", ".wav"}) {
    std::string e(ext);
    if (s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

// Paths written by the game rather than read (the share capture).
const std::set<std::string> kWrittenNotRead = {"result.png"};

// Every string literal in the game's code that looks like an asset path is in the manifest, so a
// picture or sound the code asks for can never be forgotten by the generator.
TEST(GameCode, EveryLiteralAssetPathIsInTheManifest) {
  const fs::path src = testing_support::sourceDir();
  int scanned = 0;
  for (const char* dir : {"core", "actors", "runner", "meta"}) {
    if (!fs::is_directory(src / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(src / dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string text = readAll(entry.path());
      for (const auto& [at, path] : stringLiterals(text)) {
        if (!looksLikeAssetPath(path)) continue;
        // The tail of a name built by concatenation ("..." + id + "Card.png").
        std::size_t before = at;
        while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) --before;
        if (before > 0 && text[before - 1] == '+') continue;
        // Pieces of computed names (".png", "Card.png" after an id) and format strings are checked
        // by the computed entries of the manifest instead.
        if (path.front() == '.') continue;
        if (path.find('%') != std::string::npos || path.find('{') != std::string::npos) continue;
        if (path.back() == '/' || kWrittenNotRead.count(path)) continue;
        ++scanned;
        EXPECT_NE(assetgen::findAsset(path), nullptr)
            << entry.path().lexically_relative(src).string() << " names \"" << path << "\"";
      }
    }
  }
  RecordProperty("scannedLiterals", scanned);
}

}  // namespace
