// The menu module and its scene "menu": the home screen from which the runner, the shop, the
// card album and the statistics screen are reached and to which they return. The menu also owns
// the app-wide handlers of the hardware back key and of system events, and on the very first
// launch it hands the player straight into the first run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commonData.h"
#include "core/daily_reward.h"
#include "core/menu_rules.h"
#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/scene/scene.h"
#include "engine/widget/button.h"

namespace game {

// The menu's hero, a rig of the actors. The menu asks only these verbs of it.
class MenuHero {
 public:
  virtual ~MenuHero() = default;
  // Wears the equipped skin and ball again.
  virtual void reload() = 0;
  // Starts the rig's per-frame step.
  virtual void init() = 0;
  // Plays the endless menu idle.
  virtual void menuIdle() = 0;
  // Stops the rig's step.
  virtual void pause() = 0;
};

// The hint hand that taps on the menu's buttons. The menu places, shows and hides its view.
class MenuHand {
 public:
  virtual ~MenuHand() = default;
  virtual eng::DisplayObject& view() = 0;
  virtual void init() = 0;
  virtual void tapLeft() = 0;
  virtual void pause() = 0;
};

// Where the actors plug the menu's figures in: the per-app service app.service<MenuFigures>().
// Set the makers before the menu scene is created; without them the menu draws no hero or hand.
struct MenuFigures {
  explicit MenuFigures(eng::App&) {}
  // Makes the hero (scale 0.6, with its ball, for the menu, mirrored to face left) inside
  // `layer`, standing at content x `x`.
  std::function<std::unique_ptr<MenuHero>(eng::Group& layer, double x)> makeHero;
  // Makes the hand (scale 0.2, hidden) inside `layer`.
  std::function<std::unique_ptr<MenuHand>(eng::Group& layer)> makeHand;
};

// What the back key asks of the runner scene "game", which implements it: true when the runner
// has taken the key (a run in play), false when the key should take the player to the menu.
class RunnerBackKey {
 public:
  virtual ~RunnerBackKey() = default;
  virtual bool outerPauseGame() = 0;
};

// The scene parameter record {gameData} the screens pass each other, as an `nlohmann::json`
// copy of the hub's record: a screen that writes the record writes the hub's, never the copy.
eng::SceneParams gameDataParams();
// {gameData, isTutorial = false}, the parameters of the scene "game".
eng::SceneParams runParams();

class MenuScene : public eng::Scene {
 public:
  explicit MenuScene(eng::App& app);
  ~MenuScene() override;

  void create(const eng::SceneEvent& e) override;
  void show(const eng::SceneEvent& e) override;
  void hide(const eng::SceneEvent& e) override;

  // True when the last loaded game record had `gamesCount` 0; cleared by Play only.
  bool isFirstGame() const { return isFirstGame_; }
  void setFirstGame(bool first) { isFirstGame_ = first; }

  // Offered to the record loads: Play, Shop and Packs in the current language; the level texts;
  // the hero in the equipped items.
  void relabelButtons();
  void showLevelTexts(int level, const std::string& title);
  void restartHero();

  // The daily-reward layers (null before the scene's creation), filled by the daily reward.
  const DailyRewardLayers& dailyRewardLayers() const { return dailyReward_; }
  // True while the splash still covers the menu.
  bool hasSplash() const { return splash_ != nullptr; }
  // True while the language bar shows.
  bool isLanguageBarShown() const;

 private:
  void buildScreen();
  void onRecordReloaded(const RecordReloaded& e);
  std::shared_ptr<eng::Button> bigButton(const std::string& name, const std::string& key,
                                         double fontSize, const MenuBox& box,
                                         std::function<void()> action);
  std::shared_ptr<eng::Button> rowButton(const std::string& name, const std::string& file,
                                         const std::string& pressedFile, const MenuBox& box,
                                         std::function<void()> action);
  void buildLanguageBar(const MenuBox& bar);
  void installBackKey();
  void onBackKey();
  void removeSplash();
  void refreshMute();
  void showHint();
  void goTo(const std::string& scene, eng::SceneParams params);

  void onPlay();
  void onShop();
  void onPacks();
  void onStats();
  void onLeaderboard();
  void onAchievements();
  void onMute(bool mute);
  void onSocial();
  void onLanguageButton();
  void onLanguagePicked(const std::string& code);

  eng::App& app_;
  bool isFirstGame_ = false;
  bool splashRemovalAsked_ = false;
  std::unique_ptr<MenuHero> hero_;
  std::unique_ptr<MenuHand> hand_;
  std::shared_ptr<eng::Button> play_, shop_, packs_;
  std::shared_ptr<eng::Button> mute_, unmute_;
  std::shared_ptr<eng::Text> levelText_, levelTitle_;
  std::shared_ptr<eng::Group> languageBar_;
  std::shared_ptr<eng::Image> splash_;
  DailyRewardLayers dailyReward_;
  eng::ListenerId keyListener_ = 0;
  eng::Subscription recordListener_;
};

// The menu scene of the app when it has been made, else null.
MenuScene* menuScene(eng::App& app);

// Registers the scene "menu"; its first load runs the menu module's load (core/menu_services.h).
void registerMenuScene(eng::App& app);

}  // namespace game
