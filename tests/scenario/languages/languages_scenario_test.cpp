// Every screen of the game in each of the eleven languages and on three window shapes (the
// default 16:9, a 4:3 tablet and a tall phone), booted headless the way the desktop binary boots
// them: the daily reward, the menu with its language bar, the statistics, the shop with each tab,
// its purchase popup, level lock and skills, the album with its pack chooser and a pack opened,
// the prize-ball packs and the two older screens; and in a run: its start, the HUD mid-run,
// ultra mode, the pause screen, the tip panel with each lesson and the welcome dialog, the
// continue dialog, and the game-over overlay's victory, level-up and result panels (each box)
// and its rate-us popup. Through the display list, every text must keep to the box its screen
// placed it in, stay on the screen and off the other texts; every button's picture stays off
// every other button's picture but where the layout itself lays one over another.
// With ZUNO_CAPTURE_DIR set, each screen is also written there as <screen>_<language>_<window>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/menu.h"
#include "core/record_files.h"
#include "core/translation.h"
#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/pixels.h"
#include "engine/display/text.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "engine/widget/button.h"
#include "engine/widget/scroll_view.h"
#include "meta/shop.h"
#include "runner/continue_dialog.h"
#include "runner/game.h"
#include "runner/game_over_link.h"
#include "runner/guidance.h"
#include "runner/ultra_mode.h"
#include "tests/support/run_game.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GameLaunch;

constexpr double kNow = testing_support::kScenarioTime;  // 2027-01-01 00:00 UTC
constexpr double kTolerance = 0.01;

// The window shapes every screen is laid out on, in pixels.
struct Window {
  int width, height;
  std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Window kWindows[] = {{1136, 640}, {1024, 768}, {2340, 1080}};

// The places where a screen's layout itself lays one button's picture over another's (or over
// its panel): the horizontal overlap it asks for, in content units, and its words for it. Any
// other two shown buttons must stay apart.
struct StatedOverlap {
  const char* over;
  const char* under;
  double width;
  const char* reason;
};
const StatedOverlap kStatedOverlaps[] = {
    {"skillButton", "useButton", 30,
     "Skills: its centre x = Use's centre x + half of Use's width + half of its own width - 30"},
    {"skillButton", "buyButton", 30,
     "Use and Buy: two buttons at the same place; Skills stands 30 units over Use"},
    {"gameOverPlay", "gameOverPanel", 10,
     "Play: its left part overlaps the panel background's right edge by 10 units"},
};

// Texts the layout itself sets over one another: their names, and its words for it.
struct StatedTextOverlap {
  const char* upper;
  const char* lower;
  const char* reason;
};
const StatedTextOverlap kStatedTextOverlaps[] = {
    {"gameOverHighScoreTitle", "gameOverHighScore",
     "high-score corner: the title (size 20) at y 30 and the value (size 20) below it at y 50; "
     "a descender of the title reaches the top of the value"},
    {"gameOverScoreTitle", "gameOverScore",
     "score title (size 20) at y 120 and the score (size 70) at y 160; a descender of the title "
     "reaches the top of the score's digits"},
};

// A player of some weeks whose last game was yesterday: the daily reward is due at the launch.
json playerRecord(const std::string& language) {
  return {{"language", language},
          {"gamesCount", 1234},
          {"highScore", 1234567},
          {"totalScore", 98765432},
          {"bounces", 300000},
          {"bouncesPerfect", 123457},
          {"totalMeters", 9876543},
          {"highestCombo", 4321},
          {"coins", 123456},
          {"gems", 250},
          {"commonPacks", 2},
          {"cards", {{"temp1", true}, {"temp2", true}}},  // the first group's reward is due
          {"daysInARow", 5},
          {"lastGameTime", kNow - 86400},
          {"isPlayPressed", true},
          {"isPacksPressed", true},
          {"collectCardsShowed", true}};
}

std::vector<std::string> launchArgs(const fs::path& data, const Window& window,
                                    const std::string& script = {}) {
  std::vector<std::string> more = {"--seed", "3", "--window", window.text()};
  if (!script.empty()) {
    const fs::path file = data / "play.txt";
    std::ofstream(file) << script;
    more.insert(more.end(), {"--script", file.string()});
  }
  return testing_support::scenarioArgs(data, 100000, more);
}

bool overlaps(const eng::Bounds& a, const eng::Bounds& b) {
  return !a.empty() && !b.empty() && a.xMin < b.xMax - kTolerance &&
         b.xMin < a.xMax - kTolerance && a.yMin < b.yMax - kTolerance &&
         b.yMin < a.yMax - kTolerance;
}

bool inside(const eng::Bounds& inner, const eng::Bounds& outer) {
  return inner.xMin >= outer.xMin - kTolerance && inner.xMax <= outer.xMax + kTolerance &&
         inner.yMin >= outer.yMin - kTolerance && inner.yMax <= outer.yMax + kTolerance;
}

std::string describe(const eng::Bounds& b) {
  return "[" + std::to_string(b.xMin) + ", " + std::to_string(b.yMin) + " .. " +
         std::to_string(b.xMax) + ", " + std::to_string(b.yMax) + "]";
}

// Where a text's glyphs put ink on the content area.
eng::Bounds inkOnScreen(const eng::Text& t) {
  return t.contentTransform().apply(t.inkBounds());
}

// What shows under a root: visible and not transparent, nor inside a hidden group; inside a
// scroll view only what lies wholly in its window (the rest is clipped away).
struct Shown {
  std::vector<std::shared_ptr<eng::Text>> texts;
  std::vector<std::shared_ptr<eng::Button>> buttons;
};

void collectShown(const eng::DisplayObjectPtr& object, Shown& out,
                  const eng::Bounds* window = nullptr) {
  if (!object->isVisible() || object->alpha() <= 0) return;
  const bool clipped = window && !inside(object->contentBounds(), *window);
  if (auto text = std::dynamic_pointer_cast<eng::Text>(object)) {
    if (!text->text().empty() && !(window && !inside(inkOnScreen(*text), *window))) {
      out.texts.push_back(text);
    }
  }
  if (auto button = std::dynamic_pointer_cast<eng::Button>(object)) {
    if (!clipped) out.buttons.push_back(button);
    return;  // a button's label is checked with its button
  }
  eng::Bounds view;
  if (auto scroll = std::dynamic_pointer_cast<eng::ScrollView>(object)) {
    view = scroll->contentBounds();
    window = &view;
  }
  if (auto group = std::dynamic_pointer_cast<eng::Group>(object)) {
    for (const auto& child : group->children()) collectShown(child, out, window);
  }
}

std::shared_ptr<eng::Text> labelOf(const eng::DisplayObjectPtr& button) {
  auto group = std::dynamic_pointer_cast<eng::Group>(button);
  if (!group) return nullptr;
  for (const auto& child : group->children()) {
    if (auto text = std::dynamic_pointer_cast<eng::Text>(child)) return text;
  }
  return nullptr;
}

// Where a picture puts ink on the content area: the part of its image that is more than
// faintly opaque (a picture may leave clear margins around the art it draws).
eng::Bounds inkOnScreen(const eng::Image& image) {
  static std::map<std::string, eng::Bounds> inkByPath;  // as fractions of the picture
  auto [it, fresh] = inkByPath.try_emplace(image.path());
  if (fresh) {
    const eng::AlphaMask mask = image.alphaMask();
    eng::Bounds ink;
    for (int y = 0; y < mask.height; ++y) {
      for (int x = 0; x < mask.width; ++x) {
        if (mask.at(x, y) < 64) continue;
        ink.add(eng::Point{static_cast<double>(x) / mask.width,
                           static_cast<double>(y) / mask.height});
        ink.add(eng::Point{(x + 1.0) / mask.width, (y + 1.0) / mask.height});
      }
    }
    it->second = ink;
  }
  if (it->second.empty()) return {};
  const eng::Bounds box = image.localBounds();
  const double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
  const eng::Bounds& f = it->second;
  return image.contentTransform().apply(eng::Bounds{box.xMin + f.xMin * w, box.yMin + f.yMin * h,
                                                    box.xMin + f.xMax * w, box.yMin + f.yMax * h});
}

// Where a button's shown picture puts ink on the content area.
eng::Bounds pictureOnScreen(const eng::Button& button) {
  for (const auto& child : button.children()) {
    auto image = std::dynamic_pointer_cast<eng::Image>(child);
    if (image && image->isVisible()) return inkOnScreen(*image);
  }
  return button.contentBounds();
}

// The shown pictures under `root` whose file is `file` (a path ending).
std::vector<std::shared_ptr<eng::Image>> shownPictures(const eng::DisplayObjectPtr& root,
                                                       const std::string& file) {
  std::vector<std::shared_ptr<eng::Image>> found;
  std::function<void(const eng::DisplayObjectPtr&)> walk = [&](const eng::DisplayObjectPtr& o) {
    if (!o->isVisible() || o->alpha() <= 0) return;
    if (auto image = std::dynamic_pointer_cast<eng::Image>(o)) {
      if (image->path().ends_with(file)) found.push_back(image);
    }
    if (auto group = std::dynamic_pointer_cast<eng::Group>(o)) {
      for (const auto& child : group->children()) walk(child);
    }
  };
  walk(root);
  return found;
}

eng::Bounds screenBox(eng::App& app) {
  eng::Bounds box;
  box.add(eng::Point{app.screenOriginX(), app.screenOriginY()});
  box.add(eng::Point{app.screenOriginX() + app.actualContentWidth(),
                     app.screenOriginY() + app.actualContentHeight()});
  return box;
}

bool textOverlapStated(const eng::Text& a, const eng::Text& b) {
  for (const StatedTextOverlap& s : kStatedTextOverlaps) {
    if ((a.name() == s.upper && b.name() == s.lower) || (a.name() == s.lower && b.name() == s.upper)) {
      // Only as far as the layout sets them: no deeper than a descender and its shadow.
      const eng::Bounds ia = inkOnScreen(a), ib = inkOnScreen(b);
      return std::min(ia.yMax, ib.yMax) - std::max(ia.yMin, ib.yMin) < 5;
    }
  }
  return false;
}

// The rules every shown text keeps: drawn no wider than its wrapping or fit box, no taller than
// its fit box, whole on the real screen, and off every other text (a shadow copy of the same
// words aside). A button's label keeps to its button.
void checkTexts(eng::App& app, const Shown& shown) {
  std::vector<std::shared_ptr<eng::Text>> texts = shown.texts;
  for (const auto& b : shown.buttons) {
    auto label = labelOf(b);
    if (!label || label->text().empty() || !label->isVisible()) continue;
    texts.push_back(label);
    EXPECT_TRUE(inside(inkOnScreen(*label), pictureOnScreen(*b)))
        << b->name() << " \"" << label->text() << "\" " << describe(inkOnScreen(*label))
        << " in " << describe(pictureOnScreen(*b));
  }
  const eng::Bounds screen = screenBox(app);
  for (const auto& t : texts) {
    SCOPED_TRACE(t->name() + " \"" + t->text() + "\"");
    // A box of 0 is no limit, so comparing against infinity keeps these to one line each.
    auto box = [](double v) { return v > 0 ? v + kTolerance : 1e300; };
    EXPECT_LE(t->drawnWidth(), box(t->wrapWidth()));
    EXPECT_LE(t->drawnWidth(), box(t->fitWidth()));
    EXPECT_LE(t->height(), box(t->fitHeight()));
    EXPECT_TRUE(inside(inkOnScreen(*t), screen)) << describe(inkOnScreen(*t));
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      if (texts[i]->text() == texts[j]->text() || textOverlapStated(*texts[i], *texts[j])) continue;
      EXPECT_FALSE(overlaps(inkOnScreen(*texts[i]), inkOnScreen(*texts[j])))
          << "\"" << texts[i]->text() << "\" " << describe(inkOnScreen(*texts[i])) << " and \""
          << texts[j]->text() << "\" " << describe(inkOnScreen(*texts[j]));
    }
  }
}

const StatedOverlap* statedOverlap(const std::string& a, const std::string& b) {
  for (const StatedOverlap& s : kStatedOverlaps) {
    if ((a == s.over && b == s.under) || (a == s.under && b == s.over)) return &s;
  }
  return nullptr;
}

// The shown object of that name under `root`, or null.
eng::DisplayObjectPtr findShown(const eng::DisplayObjectPtr& root, const std::string& name) {
  if (!root->isVisible() || root->alpha() <= 0) return nullptr;
  if (root->name() == name) return root;
  if (auto group = std::dynamic_pointer_cast<eng::Group>(root)) {
    for (const auto& child : group->children()) {
      if (auto found = findShown(child, name)) return found;
    }
  }
  return nullptr;
}

double overlapWidth(const eng::Bounds& a, const eng::Bounds& b) {
  return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
}

// Shown buttons' pictures apart, but for the overlaps the layout states, which are exactly
// as wide as it says (also where the picture beneath is a panel, not a button).
void checkButtons(const Shown& shown, const eng::DisplayObjectPtr& root) {
  const auto& buttons = shown.buttons;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      const eng::Bounds a = buttons[i]->contentBounds(), b = buttons[j]->contentBounds();
      if (const StatedOverlap* s = statedOverlap(buttons[i]->name(), buttons[j]->name())) {
        EXPECT_NEAR(overlapWidth(a, b), s->width, 0.5) << s->reason;
        continue;
      }
      const eng::Bounds inkA = pictureOnScreen(*buttons[i]), inkB = pictureOnScreen(*buttons[j]);
      EXPECT_FALSE(overlaps(inkA, inkB)) << buttons[i]->name() << " " << describe(inkA) << " and "
                                         << buttons[j]->name() << " " << describe(inkB);
    }
    for (const StatedOverlap& s : kStatedOverlaps) {
      if (buttons[i]->name() != s.over) continue;
      auto under = findShown(root, s.under);
      if (!under || std::dynamic_pointer_cast<eng::Button>(under)) continue;
      EXPECT_NEAR(overlapWidth(buttons[i]->contentBounds(), under->contentBounds()), s.width, 0.5)
          << s.reason;
    }
  }
}

void capture(eng::App& app, const std::string& screen, const std::string& tag) {
  const char* dir = std::getenv("ZUNO_CAPTURE_DIR");
  if (!dir || !*dir) return;
  fs::create_directories(dir);
  EXPECT_TRUE(app.captureScreen(fs::path(dir) / (screen + "_" + tag + ".png")));
}

// One screen checked, and captured when asked: everything shown under `root`.
struct ScreenCheck {
  eng::App& app;
  std::string tag;  // language and window
  void operator()(const std::string& screen, const eng::DisplayObjectPtr& root) {
    SCOPED_TRACE(screen);
    ASSERT_TRUE(root) << screen;
    Shown shown;
    collectShown(root, shown);
    EXPECT_FALSE(shown.texts.empty() && shown.buttons.empty());
    checkTexts(app, shown);
    checkButtons(shown, root);
    capture(app, screen, tag);
  }
  void operator()(const std::string& screen) { (*this)(screen, app.stage().shared_from_this()); }
};

// A button's label stays on its button and clear of the icon that rides on it.
void checkLabelBesideIcon(eng::ScriptDriver& driver, const std::string& button,
                          const std::string& icon) {
  SCOPED_TRACE(button);
  auto b = driver.find(button);
  auto i = driver.find(icon);
  ASSERT_TRUE(b && i);
  auto label = labelOf(b);
  ASSERT_TRUE(label);
  const eng::Bounds ink = inkOnScreen(*label);
  EXPECT_FALSE(overlaps(ink, i->contentBounds())) << "\"" << label->text() << "\" " << describe(ink)
                                                  << " icon " << describe(i->contentBounds());
}

eng::SceneManager& scenes(eng::App& app) { return app.service<eng::SceneManager>(); }

// The daily reward: each day card's texts on their card, the title clear of the line below.
void checkDailyReward(ScreenCheck& check, eng::ScriptDriver& driver) {
  // The popup covers the whole menu: only its own texts show.
  auto popup = driver.find("dailyRewardPopup");
  ASSERT_TRUE(popup && driver.find("dailyRewardClaim"));
  for (int day = 1; day <= 7; ++day) {
    auto card = driver.find("dailyRewardCard" + std::to_string(day));
    ASSERT_TRUE(card);
    Shown shown;
    collectShown(card, shown);
    EXPECT_EQ(shown.texts.size(), 2u);
    const eng::Bounds cardBox =
        std::dynamic_pointer_cast<eng::Group>(card)->children().front()->contentBounds();
    for (const auto& t : shown.texts) {
      EXPECT_TRUE(inside(inkOnScreen(*t), cardBox))
          << "day " << day << " \"" << t->text() << "\" " << describe(inkOnScreen(*t));
    }
  }
  check("daily", popup);
}

void checkMenu(ScreenCheck& check, eng::ScriptDriver& driver) {
  EXPECT_EQ(std::dynamic_pointer_cast<eng::Button>(driver.find("menuShop"))->label(),
            game::getTransaltedText("Shop"));
  checkLabelBesideIcon(driver, "menuPlay", "menuPlayIcon");
  checkLabelBesideIcon(driver, "menuShop", "menuShopIcon");
  checkLabelBesideIcon(driver, "menuPacks", "menuPacksIcon");
  // The open bar holds its eleven flags in the picker's order, left to right.
  auto bar = std::dynamic_pointer_cast<eng::Group>(driver.find("menuLanguageBar"));
  ASSERT_TRUE(bar && bar->isVisible());
  const eng::Bounds barBox = bar->children().front()->contentBounds();
  double lastX = barBox.xMin;
  for (std::string_view code : game::allLanguages) {
    auto flag = driver.find("menuFlag_" + std::string(code));
    ASSERT_TRUE(flag) << code;
    const eng::Bounds box = flag->contentBounds();
    EXPECT_TRUE(inside(box, barBox)) << code << " " << describe(box);
    EXPECT_GT(box.xMin, lastX) << code;
    lastX = box.xMin;
  }
  check("menu");
}

void checkStats(ScreenCheck& check, eng::ScriptDriver& driver) {
  ASSERT_EQ(scenes(check.app).currentSceneName(), "stats");
  EXPECT_EQ(driver.textOf("statsHighScore"), "1,234,567");
  EXPECT_EQ(driver.textOf("statsLine1"), game::getTransaltedText("GamesPlayed") + ": 1,234");
  // The average score alone of the figures shows no commas: 98,765,432 / 1,234 = 80,036.8.
  EXPECT_EQ(driver.textOf("statsLine2"), game::getTransaltedText("AverageScore") + ": 80037");
  checkLabelBesideIcon(driver, "statsBack", "statsBackIcon");
  check("stats");
}

// The shop: each tab, the skills of the first skin, the purchase popup of a card pack and the
// level lock of a booster above the player's level.
void checkShop(ScreenCheck& check, GameLaunch& game) {
  auto& driver = game.driver();
  ASSERT_TRUE(driver.tapName("menuShop"));
  game.frames(12);
  ASSERT_EQ(scenes(game.app()).currentSceneName(), "shop");
  check("shop_skins");
  ASSERT_TRUE(driver.tapName("skillButton"));
  game.frames(20);
  check("shop_skills", driver.find("shopSkills"));
  ASSERT_TRUE(driver.tapName("shopSkillsDim"));
  game.frames(3);
  for (const char* tab : {"balls", "fields", "boosts", "cards"}) {
    ASSERT_TRUE(driver.tapName(std::string("shopTab_") + tab));
    game.frames(10);
    check(std::string("shop_") + tab);
  }
  ASSERT_TRUE(driver.tapName("buyButton"));
  game.frames(3);
  check("shop_buy", driver.find("shopPopup"));
  ASSERT_TRUE(driver.tapName("cancelButton"));
  game.frames(3);
  ASSERT_TRUE(driver.tapName("shopTab_boosts"));
  game.frames(10);
  // At level 0, the second booster (level 2) is locked for coins.
  game::commonData().gameData["totalMeters"] = 0;
  auto* shop = dynamic_cast<game::ShopScene*>(scenes(game.app()).getScene("shop"));
  ASSERT_TRUE(shop);
  shop->state().selectedItemChanged(2);
  game.frames(2);
  ASSERT_TRUE(driver.tapName("buyButton"));
  game.frames(3);
  EXPECT_TRUE(driver.find("shopLevelLock"));
  check("shop_levelLock", driver.find("shopPopup"));
  ASSERT_TRUE(driver.tapName("cancelButton"));
  game.frames(3);
  ASSERT_TRUE(driver.tapName("backButton"));
  game.frames(5);
}

// The album, its pack chooser, a common pack dealt, revealed and claimed.
void checkAlbum(ScreenCheck& check, GameLaunch& game) {
  auto& driver = game.driver();
  ASSERT_TRUE(driver.tapName("menuPacks"));
  game.frames(8);
  ASSERT_EQ(scenes(game.app()).currentSceneName(), "album");
  EXPECT_TRUE(driver.find("claimReward1"));
  check("album");
  ASSERT_TRUE(driver.tapName("pickPackButton"));
  game.frames(3);
  check("album_chooser", driver.find("albumChooser"));
  ASSERT_TRUE(driver.tapName("openPackButton_common"));
  game.frames(3700 * 30 / 1000);
  ASSERT_EQ(scenes(game.app()).overlayName(), "openPack");
  for (int i = 1; driver.find("revealCard" + std::to_string(i)); ++i) {
    ASSERT_TRUE(driver.tapName("revealCard" + std::to_string(i)));
    game.frames(2);
  }
  game.frames(20);
  eng::Scene* pack = scenes(game.app()).getScene("openPack");
  ASSERT_TRUE(pack && pack->view());
  check("packOpening_claim", pack->view()->shared_from_this());
  ASSERT_TRUE(driver.tapName("claimButton"));
  game.frames(40);
  check("album_claimed");
  ASSERT_TRUE(driver.tapName("backButton"));
  game.frames(5);
}

// The screens no button leads to: the prize-ball packs and the two older screens.
void checkUnlinkedScreens(ScreenCheck& check, GameLaunch& game) {
  for (const char* name : {"packs", "notification", "newLevel"}) {
    scenes(game.app()).gotoScene(name, game::gameDataParams());
    game.frames(5);
    ASSERT_EQ(scenes(game.app()).currentSceneName(), name);
    check(name);
  }
}

// The tip panel's speech cloud holds every text and picture the panel shows, and the face beside
// it stays whole on the screen and off those texts; the tapping hands a lesson shows stand whole
// on the screen over their pads, clear of the face.
void checkTipPanelFigures(eng::App& app, const std::string& panel, const eng::DisplayObjectPtr& root) {
  SCOPED_TRACE(panel);
  ASSERT_TRUE(root);
  const auto clouds = shownPictures(root, "HeroMsg/MsgCloud.png");
  const auto faces = shownPictures(root, "HeroMsg/MsgHero.png");
  ASSERT_EQ(clouds.size(), 1u);
  ASSERT_EQ(faces.size(), 1u);
  const eng::Bounds cloud = inkOnScreen(*clouds.front()), face = inkOnScreen(*faces.front());
  const eng::Bounds screen = screenBox(app);
  EXPECT_TRUE(inside(face, screen)) << "face " << describe(face);
  for (const char* name : {"gameTipKickOver", "gameTipJumpOver", "gameTipCollectCards", "gameTipCircle"}) {
    auto picture = std::dynamic_pointer_cast<eng::Image>(findShown(root, name));
    if (!picture) continue;
    EXPECT_TRUE(inside(inkOnScreen(*picture), cloud))
        << name << " " << describe(inkOnScreen(*picture)) << " in cloud " << describe(cloud);
  }
  Shown shown;
  collectShown(root, shown);
  for (const auto& t : shown.texts) {
    const eng::Bounds ink = inkOnScreen(*t);
    EXPECT_TRUE(inside(ink, cloud)) << "\"" << t->text() << "\" " << describe(ink) << " in cloud "
                                    << describe(cloud);
    EXPECT_FALSE(overlaps(ink, face)) << "\"" << t->text() << "\" " << describe(ink) << " on face "
                                      << describe(face);
  }
  // The lessons show the hands: the kick-over the left one, the jump-over both (they stay until
  // the next kick or jump).
  const std::size_t hands = panel == "tip_jumpOver" ? 2 : panel == "tip_kickOver" ? 1 : 0;
  const auto fingers = shownPictures(app.stage().shared_from_this(), "Tutorialhand/Finger.png");
  ASSERT_GE(fingers.size(), hands);
  for (const auto& finger : fingers) {
    const eng::Bounds ink = inkOnScreen(*finger);
    EXPECT_TRUE(inside(ink, screen)) << "finger " << describe(ink);
    EXPECT_FALSE(overlaps(ink, face)) << "finger " << describe(ink) << " under face " << describe(face);
    // Over the lower half of its pad: the hand's place is y 280.
    EXPECT_LT(ink.yMin, 285) << "finger " << describe(ink);
  }
}

using Case = std::tuple<std::string, Window>;

class EveryScreen : public testing::TestWithParam<Case> {
 protected:
  const std::string& language() const { return std::get<0>(GetParam()); }
  const Window& window() const { return std::get<1>(GetParam()); }
  std::string tag() const { return language() + "_" + window().text(); }
};

TEST_P(EveryScreen, MenuShopAndAlbumKeepTheirLayout) {
  testing_support::TempDir dir;
  {  // The first launch makes the record; the player's weeks of play are written over it.
    ASSERT_EQ(testing_support::runGame(dir.path(), 3), 0);
    testing_support::updateRecord(dir.path(), playerRecord(language()));
  }
  GameLaunch game(launchArgs(dir.path(), window()));
  ASSERT_TRUE(game.ok());
  ScreenCheck check{game.app(), tag()};
  auto& driver = game.driver();
  game.frames(76);  // the splash goes after 2000 ms
  ASSERT_EQ(scenes(game.app()).currentSceneName(), "menu");
  checkDailyReward(check, driver);
  ASSERT_TRUE(driver.tapName("dailyRewardClaim"));
  game.frames(15);
  ASSERT_TRUE(driver.tapName("menuLanguage"));
  game.frames(2);
  checkMenu(check, driver);
  ASSERT_TRUE(driver.tapName("menuLanguage"));
  game.frames(2);
  ASSERT_TRUE(driver.tapName("menuStats"));
  game.frames(3);
  checkStats(check, driver);
  ASSERT_TRUE(driver.tapName("statsBack"));
  game.frames(3);
  checkShop(check, game);
  checkAlbum(check, game);
  checkUnlinkedScreens(check, game);
}

game::GameStats runRecord(double score, double meters) {
  return testing_support::endedRun(score, 12, meters);
}

// A veteran of eleven games: a run with its HUD, ultra mode and pause; each lesson, notice and
// the welcome dialog opened over it; the continue dialog; then the game-over overlay's panels.
TEST_P(EveryScreen, RunAndGameOverKeepTheirLayout) {
  testing_support::TempDir dir;
  json more = {{"gamesCount", 11},          {"continueProb", 10},     {"language", language()},
               {"kickOverShowed", true},    {"jumpOverShowed", true}, {"tipCircleShown", true},
               {"highScore", 1234567},      {"coins", 123456}};
  testing_support::prepareVeteran(dir.path(), more);
  GameLaunch game(launchArgs(dir.path(), window(), "2300 tapname menuPlay\n"));
  ASSERT_TRUE(game.ok());
  game.frames(testing_support::kRunStarted);
  game::GameScene* scene = game::gameScene(game.app());
  ASSERT_TRUE(scene);
  ASSERT_EQ(scenes(game.app()).currentSceneName(), "game");
  ScreenCheck check{game.app(), tag()};
  auto& driver = game.driver();
  json& gd = game::commonData().gameData;

  check("runner_start");
  driver.tap(300, 160);
  game.frames(25);
  check("runner_midRun");
  scene->ultraMode().enterUltraMode();
  game.frames(15);
  check("runner_ultra");
  scene->ultraMode().exitUltraMode();
  game.frames(3);
  ASSERT_TRUE(driver.tapName("gamePause"));
  game.frames(3);
  check("runner_pause");
  ASSERT_TRUE(driver.tapName("gamePauseResume"));
  game.frames(120);

  // Each panel of the guidance, opened the way its moment opens it, checked once its OK shows.
  game::Guidance& guidance = scene->guidance();
  const std::vector<std::pair<std::string, std::function<void()>>> panels = {
      {"tip_kickOver",
       [&] {
         gd["kickOverShowed"] = false;
         EXPECT_TRUE(guidance.onKid(gd, 280));
       }},
      {"tip_jumpOver",
       [&] {
         gd["jumpOverShowed"] = false;
         EXPECT_TRUE(guidance.onHardObstacle(gd, 210));
       }},
      {"tip_collectCards", [&] { guidance.showCollectCardsNotice(gd); }},
      {"tip_timing",
       [&] {
         gd["tipCircleShown"] = false;
         EXPECT_TRUE(guidance.onEarlyKick(&gd, 5));
       }},
      {"tip_welcome", [&] { guidance.showWelcomeDialog(); }},
  };
  for (const auto& [name, open] : panels) {
    open();
    game.frames(2600 * 30 / 1000 + 2);
    check(name, driver.find("gameTipPanel"));
    checkTipPanelFigures(game.app(), name, driver.find("gameTipPanel"));
    ASSERT_TRUE(driver.tapName("boosterButton")) << name;
    game.frames(3);
  }

  game::ContinueDialog& dialog = scene->continueDialog();
  dialog.show();
  game.frames(3);
  check("continue", driver.find("gameContinue"));
  checkLabelBesideIcon(driver, "continueGame", "continueAdIcon");
  checkLabelBesideIcon(driver, "continueClose", "continueXIcon");
  dialog.hide();

  // The game-over overlay: the victory panel of a second game, the level-up panel of a run
  // that reached level 1, the result panel's three boxes and the rate-us prompt of a record.
  game::commonData().gpgsConnected = true;
  gd["gamesCount"] = 1;
  gd["totalMeters"] = 280;
  scenes(game.app()).showOverlay(
      game::GAME_OVER_SCENE,
      {.params = {{game::GAME_OVER_RESULTS, runRecord(1234, 20)}, {game::GAME_OVER_RUN, 1}},
       .fadeMs = 400});
  game.frames(40);
  eng::Scene* over = scenes(game.app()).getScene(game::GAME_OVER_SCENE);
  ASSERT_TRUE(over && over->view());
  const eng::DisplayObjectPtr overView = over->view()->shared_from_this();
  check("gameOver_victory", driver.find("victoryGroup"));
  auto* overlay = dynamic_cast<game::GameOverLink*>(over);  // the runner's side of it
  ASSERT_TRUE(overlay);
  gd["gamesCount"] = 7;
  overlay->outerRefreshResults(runRecord(1234, 90), 2);
  game.frames(25);
  check("gameOver_levelUp", driver.find("newLevelGroup"));
  ASSERT_TRUE(driver.tapName("levelUpOk"));
  game.frames(3);
  for (int box = 0; box < 3; ++box) {
    check("gameOver_box" + std::to_string(box), overView);
    ASSERT_TRUE(driver.tapName("gameOverRight"));
    game.frames(3);
  }
  gd["gamesCount"] = 60;
  gd["highScore"] = 10;
  gd["rateUsShown"] = false;
  overlay->outerRefreshResults(runRecord(500, 20), 3);
  game.frames(70);
  check("gameOver_rateUs", driver.find("gameOverPopup"));
}

std::vector<Case> everyCase() {
  std::vector<Case> cases;
  for (std::string_view code : game::allLanguages) {
    for (const Window& w : kWindows) cases.emplace_back(std::string(code), w);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndWindows, EveryScreen, testing::ValuesIn(everyCase()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::get<0>(info.param) + "_" + std::get<1>(info.param).text();
                         });

}  // namespace
