// The screens a new player meets first, in each of the eleven languages: the daily reward, the
// menu with its language bar open and the statistics screen, booted headless the way the desktop
// binary boots them. Through the display list, every text must keep to the box its screen
// placed it in, stay on the screen, off the other texts and off the icons beside it.
// With ZUNO_CAPTURE_DIR set, each screen is also written there as <screen>_<language>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/main.h"
#include "core/record_files.h"
#include "core/translation.h"
#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "engine/widget/button.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;

constexpr double kNow = 1798761600;  // 2027-01-01 00:00 UTC
constexpr double kTolerance = 0.01;

// A player of some weeks whose last game was yesterday: the daily reward is due at the launch.
nlohmann::json playerRecord(const std::string& language) {
  return {{"language", language},
          {"gamesCount", 1234},
          {"highScore", 1234567},
          {"totalScore", 98765432},
          {"bounces", 300000},
          {"bouncesPerfect", 123457},
          {"totalMeters", 9876543},
          {"highestCombo", 4321},
          {"coins", 123456},
          {"daysInARow", 5},
          {"lastGameTime", kNow - 86400},
          {"isPlayPressed", true},
          {"isPacksPressed", true}};
}

// One launch of the game in `data`, as `zuno --headless` runs it, handed to `play` after its
// first frame.
void launch(const fs::path& data, const std::function<void(eng::App&, eng::ScriptDriver&)>& play) {
  eng::ParsedOptions parsed = eng::parseOptions({"--headless", "--data", data.string(), "--time",
                                                 std::to_string(static_cast<long>(kNow)), "--tz",
                                                 "UTC", "--locale", "en_US"});
  ASSERT_TRUE(parsed.config) << parsed.message;
  game::resetCommonData();
  {
    eng::App app(*parsed.config);
    game::startGame(app);
    auto& driver = app.service<eng::ScriptDriver>();
    driver.runFrames(1);
    play(app, driver);
  }
  game::resetCommonData();
}

bool overlaps(const eng::Bounds& a, const eng::Bounds& b) {
  return !a.empty() && !b.empty() && a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax &&
         b.yMin < a.yMax;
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

// Every text that shows under `root`: visible and not transparent, nor inside a hidden group.
void collectShown(const eng::DisplayObjectPtr& object,
                  std::vector<std::shared_ptr<eng::Text>>& out) {
  if (!object->isVisible() || object->alpha() <= 0) return;
  if (auto text = std::dynamic_pointer_cast<eng::Text>(object)) {
    if (!text->text().empty()) out.push_back(text);
  }
  if (auto group = std::dynamic_pointer_cast<eng::Group>(object)) {
    for (const auto& child : group->children()) collectShown(child, out);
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

// The rules every shown text under `root` keeps: drawn no wider than its wrapping or fit box,
// no taller than its fit box, whole on the real screen, and off every other text (a shadow copy
// of the same words aside).
void checkShownTexts(eng::App& app, const eng::DisplayObjectPtr& root, const std::string& screen) {
  SCOPED_TRACE(screen);
  std::vector<std::shared_ptr<eng::Text>> texts;
  collectShown(root, texts);
  ASSERT_FALSE(texts.empty());
  eng::Bounds screenBox;
  screenBox.add(eng::Point{app.screenOriginX(), app.screenOriginY()});
  screenBox.add(eng::Point{app.screenOriginX() + app.actualContentWidth(),
                           app.screenOriginY() + app.actualContentHeight()});
  for (const auto& t : texts) {
    SCOPED_TRACE(t->name() + " \"" + t->text() + "\"");
    // A box of 0 is no limit, so comparing against infinity keeps these to one line each.
    auto box = [](double v) { return v > 0 ? v + kTolerance : 1e300; };
    EXPECT_LE(t->drawnWidth(), box(t->wrapWidth()));
    EXPECT_LE(t->drawnWidth(), box(t->fitWidth()));
    EXPECT_LE(t->height(), box(t->fitHeight()));
    EXPECT_TRUE(inside(inkOnScreen(*t), screenBox)) << describe(inkOnScreen(*t));
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      if (texts[i]->text() == texts[j]->text()) continue;
      EXPECT_FALSE(overlaps(inkOnScreen(*texts[i]), inkOnScreen(*texts[j])))
          << "\"" << texts[i]->text() << "\" " << describe(inkOnScreen(*texts[i])) << " and \""
          << texts[j]->text() << "\" " << describe(inkOnScreen(*texts[j]));
    }
  }
}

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
  EXPECT_TRUE(inside(ink, b->contentBounds()))
      << describe(ink) << " in " << describe(b->contentBounds());
}

void capture(eng::App& app, const std::string& screen, const std::string& language) {
  const char* dir = std::getenv("ZUNO_CAPTURE_DIR");
  if (!dir || !*dir) return;
  fs::create_directories(dir);
  EXPECT_TRUE(app.captureScreen(fs::path(dir) / (screen + "_" + language + ".png")));
}

// The daily reward: each day card's texts on their card, the title clear of the line below.
void checkDailyReward(eng::App& app, eng::ScriptDriver& driver, const std::string& language) {
  // The popup covers the whole menu: only its own texts show.
  auto popup = driver.find("dailyRewardPopup");
  ASSERT_TRUE(popup && driver.find("dailyRewardClaim"));
  checkShownTexts(app, popup, "daily reward");
  for (int day = 1; day <= 7; ++day) {
    auto card =
        std::dynamic_pointer_cast<eng::Group>(driver.find("dailyRewardCard" + std::to_string(day)));
    ASSERT_TRUE(card);
    std::vector<std::shared_ptr<eng::Text>> texts;
    collectShown(card, texts);
    EXPECT_EQ(texts.size(), 2u);
    const eng::Bounds cardBox = card->children().front()->contentBounds();
    for (const auto& t : texts) {
      EXPECT_TRUE(inside(inkOnScreen(*t), cardBox))
          << "day " << day << " \"" << t->text() << "\" " << describe(inkOnScreen(*t));
    }
  }
  auto claim = driver.find("dailyRewardClaim");
  EXPECT_TRUE(inside(inkOnScreen(*labelOf(claim)), claim->contentBounds()));
  capture(app, "daily", language);
}

void checkMenu(eng::App& app, eng::ScriptDriver& driver, const std::string& language) {
  EXPECT_EQ(std::dynamic_pointer_cast<eng::Button>(driver.find("menuShop"))->label(),
            game::getTransaltedText("Shop"));
  checkShownTexts(app, app.stage().shared_from_this(), "menu");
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
  capture(app, "menu", language);
}

void checkStats(eng::App& app, eng::ScriptDriver& driver, const std::string& language) {
  ASSERT_EQ(app.service<eng::SceneManager>().currentSceneName(), "stats");
  EXPECT_EQ(driver.textOf("statsHighScore"), "1,234,567");
  EXPECT_EQ(driver.textOf("statsLine1"), game::getTransaltedText("GamesPlayed") + ": 1,234");
  checkShownTexts(app, app.stage().shared_from_this(), "stats");
  checkLabelBesideIcon(driver, "statsBack", "statsBackIcon");
  capture(app, "stats", language);
}

TEST(LanguagesScenario, EveryTextKeepsToItsBoxInEveryLanguage) {
  for (std::string_view code : game::allLanguages) {
    const std::string language(code);
    SCOPED_TRACE(language);
    testing_support::TempDir dir;
    // The first launch makes the record; the player's weeks of play are written over it.
    launch(dir.path(), [&](eng::App&, eng::ScriptDriver&) {
      game::CommonData& hub = game::commonData();
      ASSERT_TRUE(hub.gameData.is_object() && hub.saveTable);
      hub.gameData.update(playerRecord(language));
      ASSERT_TRUE(hub.saveTable(hub.gameData, game::GAME_DATA_FILE));
    });
    launch(dir.path(), [&](eng::App& app, eng::ScriptDriver& driver) {
      driver.runFrames(75);  // the splash goes after 2000 ms
      ASSERT_EQ(app.service<eng::SceneManager>().currentSceneName(), "menu");
      checkDailyReward(app, driver, language);
      ASSERT_TRUE(driver.tapName("dailyRewardClaim"));
      driver.runFrames(15);
      ASSERT_TRUE(driver.tapName("menuLanguage"));
      driver.runFrames(2);
      checkMenu(app, driver, language);
      ASSERT_TRUE(driver.tapName("menuLanguage"));
      driver.runFrames(2);
      ASSERT_TRUE(driver.tapName("menuStats"));
      driver.runFrames(3);
      checkStats(app, driver, language);
    });
  }
}

}  // namespace
