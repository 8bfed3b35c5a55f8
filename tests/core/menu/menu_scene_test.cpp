// The menu scene headless: the splash and the first-game jump, the hint order, the back key in
// every kind of scene, the mute pair, the language picker and the entry's notification handling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/main.h"
#include "core/menu.h"
#include "core/menu_records.h"
#include "core/record_files.h"
#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/platform/notifications.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/json_util.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// 2000 ms of splash at 30 frames a second, and a little more.
constexpr int kPastSplash = 64;

// A stand-in for a screen the menu leads to: it records its shows and, as "game", answers the
// back key as a runner would.
class StubScene : public eng::Scene, public game::RunnerBackKey {
 public:
  explicit StubScene(bool takesBackKey = false) : takesBackKey_(takesBackKey) {}
  void show(const eng::SceneEvent& e) override {
    if (e.phase == eng::ScenePhase::Did) ++shows;
  }
  bool outerPauseGame() override {
    ++pauseAsks;
    return takesBackKey_;
  }
  int shows = 0;
  int pauseAsks = 0;

 private:
  bool takesBackKey_;
};

// A hand that remembers what the menu asked of it.
class FakeHand : public game::MenuHand {
 public:
  explicit FakeHand(eng::Group& layer) : view_(eng::Rect::create(0, 0, 10, 10)) {
    view_->setName("hintHand");
    layer.insert(view_);
  }
  eng::DisplayObject& view() override { return *view_; }
  void init() override { started = true; }
  void tapLeft() override { ++taps; }
  void pause() override { started = false; }
  std::shared_ptr<eng::Rect> view_;
  bool started = false;
  int taps = 0;
};

class FakeHero : public game::MenuHero {
 public:
  explicit FakeHero(std::vector<std::string>& log) : log_(log) {}
  void reload() override { log_.push_back("reload"); }
  void init() override { log_.push_back("init"); }
  void menuIdle() override { log_.push_back("menuIdle"); }
  void pause() override { log_.push_back("pause"); }

 private:
  std::vector<std::string>& log_;
};

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One launch of the game on a data folder: a fresh hub, optional stand-in scenes and figures.
class Launch {
 public:
  explicit Launch(const fs::path& dataDir, std::vector<std::string> stubs = {},
                  bool runnerTakesBackKey = false)
      : app_(std::make_unique<eng::App>(testing_support::headlessConfig(dataDir))) {
    game::resetCommonData();
    auto& figures = app_->service<game::MenuFigures>();
    figures.makeHand = [this](eng::Group& layer) {
      auto h = std::make_unique<FakeHand>(layer);
      hand_ = h.get();
      return h;
    };
    figures.makeHero = [this](eng::Group&, double) { return std::make_unique<FakeHero>(heroLog_); };
    game::startGame(*app_);
    // The stand-ins take the place of the game's own scenes of those names; no scene is made
    // before the first frame.
    auto& scenes = app_->service<eng::SceneManager>();
    for (const std::string& name : stubs) {
      scenes.registerScene(name, [this, name, runnerTakesBackKey] {
        auto s = std::make_unique<StubScene>(name == "game" && runnerTakesBackKey);
        stubs_[name] = s.get();
        return s;
      });
    }
  }
  ~Launch() {
    app_.reset();
    game::resetCommonData();
  }
  eng::App& app() { return *app_; }
  eng::SceneManager& scenes() { return app_->service<eng::SceneManager>(); }
  eng::ScriptDriver& driver() { return app_->service<eng::ScriptDriver>(); }
  game::MenuScene& menu() { return *game::menuScene(*app_); }
  StubScene* stub(const std::string& name) { return stubs_[name]; }
  FakeHand& hand() { return *hand_; }
  std::vector<std::string>& heroLog() { return heroLog_; }
  void frames(int n) { app_->stepFrames(n); }
  // Taps a shown object by name and lets the release and what it starts run.
  void tap(const std::string& name) {
    ASSERT_TRUE(driver().tapName(name)) << name;
    frames(3);
  }
  void back() {
    driver().keyBack();
    frames(2);
  }
  std::string label(const std::string& button) {
    auto b = std::dynamic_pointer_cast<eng::Button>(driver().find(button));
    return b ? b->label() : "<none>";
  }
  bool shown(const std::string& name) { return driver().find(name) != nullptr; }

 private:
  std::unique_ptr<eng::App> app_;
  std::map<std::string, StubScene*> stubs_;
  FakeHand* hand_ = nullptr;
  std::vector<std::string> heroLog_;
};

// A data folder whose game record says the player has finished games.
void seedRecord(const fs::path& dir, const json& changes) {
  Launch first(dir);
  first.frames(kPastSplash);
  json& record = game::commonData().gameData;
  ASSERT_TRUE(record.is_object());
  record.update(changes);
  ASSERT_TRUE(game::commonData().saveTable(record, game::GAME_DATA_FILE));
}

TEST(MenuSplash, FirstLaunchSwallowsTouchesThenJumpsIntoTheRun) {
  testing_support::TempDir dir;
  Launch launch(dir.path(), {"game", "shop"});
  launch.frames(5);
  ASSERT_TRUE(launch.shown("menuSplash"));
  EXPECT_TRUE(launch.menu().isFirstGame());
  // Under the splash a press on Shop reaches nothing.
  launch.tap("menuShop");
  EXPECT_EQ(launch.scenes().currentSceneName(), "menu");
  EXPECT_FALSE(eng::readFlag(game::commonData().gameData, "isShopPressed"));
  // Still up just before 2000 ms, gone after; the player is in the first run without a press.
  launch.frames(50);
  EXPECT_TRUE(launch.shown("menuSplash"));
  EXPECT_EQ(launch.scenes().currentSceneName(), "menu");
  launch.frames(10);
  EXPECT_FALSE(launch.menu().hasSplash());
  EXPECT_EQ(launch.scenes().currentSceneName(), "game");
  // The jump does not press Play: that press is still to come and will start the tutorial.
  EXPECT_TRUE(launch.menu().isFirstGame());
  EXPECT_FALSE(eng::readFlag(game::commonData().gameData, "isPlayPressed"));

  // The record was counted and saved, encrypted; the owned items wait for their first save.
  const fs::path docs = launch.app().documentsDir();
  const std::string bytes = readFile(docs / game::GAME_DATA_FILE);
  ASSERT_FALSE(bytes.empty());
  EXPECT_FALSE(json::accept(bytes));
  EXPECT_FALSE(fs::exists(docs / game::SHOP_FILE));
  EXPECT_EQ(game::commonData().gameData.value("appOpened", 0), 1);
}

TEST(MenuSplash, RunnerIsMadeInTheBackgroundForAPlayerWithGames) {
  testing_support::TempDir dir;
  seedRecord(dir.path(), {{"gamesCount", 3}, {"totalMeters", 300}});
  Launch launch(dir.path(), {"game"});
  launch.frames(kPastSplash);
  EXPECT_FALSE(launch.menu().isFirstGame());
  EXPECT_EQ(launch.scenes().currentSceneName(), "menu");
  ASSERT_NE(launch.scenes().getScene("game"), nullptr);
  EXPECT_TRUE(launch.scenes().getScene("game")->hasView());
  EXPECT_EQ(launch.stub("game")->shows, 0);
  EXPECT_EQ(launch.driver().textOf("menuLevel"), "LVL 2");
  EXPECT_EQ(launch.driver().textOf("menuLevelTitle"), "ROOKIE");
  EXPECT_EQ(game::commonData().gameData.value("appOpened", 0), 2);
}

TEST(MenuButtons, PacksLeadsToTheAlbumAndIsRemembered) {
  testing_support::TempDir dir;
  seedRecord(dir.path(), {{"gamesCount", 2}});
  Launch launch(dir.path());
  launch.frames(kPastSplash);
  ASSERT_EQ(launch.scenes().currentSceneName(), "menu");
  launch.tap("menuPacks");
  EXPECT_EQ(launch.scenes().currentSceneName(), "album");
  EXPECT_TRUE(eng::readFlag(game::commonData().gameData, "isPacksPressed"));
  EXPECT_FALSE(eng::readFlag(game::commonData().gameData, "isShopPressed"));
}

TEST(MenuButtons, PlayStartsTheTutorialOnceAndTheHandMovesOnToPacks) {
  testing_support::TempDir dir;
  Launch launch(dir.path(), {"game", "album"});
  launch.frames(kPastSplash);
  ASSERT_EQ(launch.scenes().currentSceneName(), "game");
  // Back from the first run (the stand-in runner declines the key) to the menu.
  launch.back();
  ASSERT_EQ(launch.scenes().currentSceneName(), "menu");
  EXPECT_TRUE(launch.hand().view().isVisible());
  EXPECT_TRUE(launch.hand().started);
  const auto play = launch.driver().find("menuPlay");
  EXPECT_GT(launch.hand().view().x(), play->x());
  EXPECT_GT(launch.hand().view().y(), play->y());

  launch.tap("menuPlay");
  EXPECT_EQ(launch.scenes().currentSceneName(), "game");
  const json& record = game::commonData().gameData;
  EXPECT_TRUE(eng::readFlag(record, "isPlayPressed"));
  EXPECT_EQ(record.value("gamesCountForInstruct", 0), 7);
  EXPECT_FALSE(launch.menu().isFirstGame());

  launch.back();
  const auto packs = launch.driver().find("menuPacks");
  EXPECT_NEAR(launch.hand().view().x(), packs->x() + packs->width() * packs->xScale() / 4, 1e-9);
  EXPECT_NEAR(launch.hand().view().y(), packs->y() + packs->height() * packs->yScale() / 4, 1e-9);

  launch.tap("menuPacks");
  EXPECT_EQ(launch.scenes().currentSceneName(), "album");
  launch.back();
  EXPECT_EQ(launch.scenes().currentSceneName(), "menu");
  EXPECT_FALSE(launch.hand().view().isVisible());
  EXPECT_FALSE(launch.hand().started);

  // The second Play of the launch is no tutorial start.
  launch.tap("menuPlay");
  const std::string events = readFile(launch.app().platformDir() / "analytics.jsonl");
  std::size_t count = 0;
  for (std::size_t at = events.find("\"startTutorial\""); at != std::string::npos;
       at = events.find("\"startTutorial\"", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 1u);
}

TEST(MenuHero, FollowsTheMenusShowsAndRecordLoads) {
  testing_support::TempDir dir;
  seedRecord(dir.path(), {{"gamesCount", 1}});
  Launch launch(dir.path(), {"shop"});
  launch.frames(kPastSplash);
  auto& log = launch.heroLog();
  // First show: the skin, the restart when the owned items arrive, the start and the idle; the
  // sign-in reload restarts it once more.
  const std::vector<std::string> expected = {"reload",   "pause", "reload", "init", "init",
                                             "menuIdle", "pause", "reload", "init"};
  EXPECT_EQ(log, expected);
  log.clear();
  launch.tap("menuShop");
  EXPECT_EQ(log, (std::vector<std::string>{"pause"}));
}

TEST(BackKey, EachSceneFollowsItsRule) {
  struct Case {
    const char* scene;
    bool runnerTakesKey;
    bool overlay;
    const char* after;
  };
  const Case cases[] = {
      {"shop", false, false, "menu"},
      {"album", false, true, "menu"},  // an overlay above the album follows the album's rule
      {"game", false, false, "menu"},  // a run that has not started lets the key through
      {"game", true, false, "game"},   // a run in play takes it and pauses
      {"game", true, true, "game"},    // the game-over overlay above the runner asks the runner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.overlay ? " + overlay" : ""));
    testing_support::TempDir dir;
    seedRecord(dir.path(), {{"gamesCount", 1}});
    Launch launch(dir.path(), {c.scene, "popup"}, c.runnerTakesKey);
    launch.frames(kPastSplash);
    launch.scenes().gotoScene(c.scene, game::gameDataParams());
    if (c.overlay) launch.scenes().showOverlay("popup");
    launch.frames(1);
    launch.back();
    EXPECT_EQ(launch.scenes().currentSceneName(), c.after);
    EXPECT_FALSE(launch.app().isExiting());
    if (std::string(c.scene) == "game") {
      EXPECT_EQ(launch.stub("game")->pauseAsks, 1);
    }
  }
}

TEST(MenuButtons, StatsOpensTheStatisticsAndBackReturns) {
  testing_support::TempDir dir;
  seedRecord(dir.path(), {{"gamesCount", 2}});
  Launch launch(dir.path());
  launch.frames(kPastSplash);
  launch.tap("menuStats");
  EXPECT_EQ(launch.scenes().currentSceneName(), "stats");
  launch.back();
  EXPECT_EQ(launch.scenes().currentSceneName(), "menu");
  EXPECT_NE(readFile(launch.app().platformDir() / "analytics.jsonl").find("\"statsScreen\""),
            std::string::npos);
}

TEST(BackKey, OnTheMenuLeavesTheApp) {
  testing_support::TempDir dir;
  seedRecord(dir.path(), {{"gamesCount", 1}});
  Launch launch(dir.path());
  launch.frames(kPastSplash);
  // Only the release acts; the press alone changes nothing.
  launch.app().service<eng::Input>().queueKey("back", eng::KeyPhase::Down);
  launch.frames(1);
  EXPECT_FALSE(launch.app().isExiting());
  launch.app().service<eng::Input>().queueKey("back", eng::KeyPhase::Up);
  launch.frames(1);
  EXPECT_TRUE(launch.app().isExiting());
}

TEST(MenuMute, PairSwapsAndFollowsTheHub) {
  testing_support::TempDir dir;
  seedRecord(dir.path(), {{"gamesCount", 1}});
  Launch launch(dir.path(), {"shop"});
  launch.frames(kPastSplash);
  ASSERT_TRUE(launch.shown("menuMute"));
  EXPECT_FALSE(launch.shown("menuUnmute"));
  launch.tap("menuMute");
  EXPECT_TRUE(game::commonData().isMute);
  EXPECT_TRUE(launch.shown("menuUnmute"));
  EXPECT_FALSE(launch.shown("menuMute"));
  launch.tap("menuUnmute");
  EXPECT_FALSE(game::commonData().isMute);
  // Muted elsewhere (the runner's pause screen), the menu shows the unmute button on return.
  launch.tap("menuShop");
  game::commonData().isMute = true;
  launch.back();
  EXPECT_EQ(launch.scenes().currentSceneName(), "menu");
  EXPECT_TRUE(launch.shown("menuUnmute"));
  EXPECT_FALSE(launch.shown("menuMute"));
}

TEST(LanguagePicker, PickRelabelsAndSaves) {
  testing_support::TempDir dir;
  seedRecord(dir.path(), {{"gamesCount", 1}});
  Launch launch(dir.path());
  launch.frames(kPastSplash);
  ASSERT_EQ(launch.label("menuPlay"), "Play");
  EXPECT_FALSE(launch.menu().isLanguageBarShown());
  EXPECT_FALSE(launch.shown("menuFlag_de"));
  launch.tap("menuLanguage");
  ASSERT_TRUE(launch.menu().isLanguageBarShown());
  // The flags stand 25 units apart from the bar's left end, in the picker's order.
  const auto en = launch.driver().find("menuFlag_en");
  const auto tr = launch.driver().find("menuFlag_tr");
  EXPECT_NEAR(tr->x() - en->x(), 250, 1e-9);

  launch.tap("menuFlag_de");
  EXPECT_FALSE(launch.menu().isLanguageBarShown());
  EXPECT_EQ(launch.label("menuPlay"), "Spielen");
  EXPECT_EQ(launch.label("menuShop"), "Shop");
  EXPECT_EQ(launch.label("menuPacks"), "Packs");
  EXPECT_EQ(game::commonData().gameData.value("language", ""), "de");
  auto saved = game::commonData().loadTable(game::GAME_DATA_FILE);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->value("language", ""), "de");
  // The level title is fixed English and stays as it was made.
  EXPECT_EQ(launch.driver().textOf("menuLevelTitle"), "ROOKIE");

  launch.tap("menuLanguage");
  launch.tap("menuFlag_he");
  EXPECT_EQ(launch.label("menuPlay"), "שחק");
  // The language button hides the bar again without a pick.
  launch.tap("menuLanguage");
  launch.tap("menuLanguage");
  EXPECT_FALSE(launch.menu().isLanguageBarShown());
}

TEST(DailyRewardLayers, LieAboveTheMenuAndBlockItWhileShown) {
  testing_support::TempDir dir;
  seedRecord(dir.path(), {{"gamesCount", 1}});
  Launch launch(dir.path(), {"shop"});
  launch.frames(kPastSplash);
  const game::DailyRewardLayers& layers = launch.menu().dailyRewardLayers();
  ASSERT_TRUE(layers.popup && layers.blocker);
  eng::Group& view = *launch.menu().view();
  const auto shop = launch.driver().find("menuShop");
  EXPECT_GT(view.indexOf(layers.blocker.get()), view.indexOf(shop.get()));
  EXPECT_GT(view.indexOf(layers.popup.get()), view.indexOf(layers.blocker.get()));
  // Shown, the blocker keeps the menu's buttons from every touch.
  layers.blocker->setAlpha(0.7);
  launch.tap("menuShop");
  EXPECT_EQ(launch.scenes().currentSceneName(), "menu");
  layers.blocker->setAlpha(0);
  launch.tap("menuShop");
  EXPECT_EQ(launch.scenes().currentSceneName(), "shop");
}

TEST(Notifications, LocalOnesMarkTheTrophyFlagRemoteOnesAreIgnored) {
  game::resetCommonData();
  game::notificationListener(eng::Notification{.type = "remote"});
  EXPECT_FALSE(game::commonData().isTropyOnHighScore);
  game::notificationListener(eng::Notification{.type = "local", .alert = "x"});
  EXPECT_TRUE(game::commonData().isTropyOnHighScore);

  // The notification the app was opened from counts the same, before the menu loads anything.
  for (const char* type : {"local", "remote"}) {
    testing_support::TempDir dir;
    fs::create_directories(dir.path() / "platform");
    std::ofstream(dir.path() / "platform" / "standins.json")
        << json{{"launchNotification",
                 {{"type", type}, {"alert", "Win"}, {"custom", {{"getTropy", true}}}}}}
               .dump();
    Launch launch(dir.path());
    EXPECT_EQ(game::commonData().isTropyOnHighScore, std::string(type) == "local") << type;
  }
}

}  // namespace
