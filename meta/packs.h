// The prize-ball packs screen, scene "packs": trophy packs bought for 100 coins, a prize ball
// dropping into the box, a tap anywhere opening it with a spinning glow, and the prize box with
// the prize's picture, its level flag, Use and Continue. The rules live in PacksState
// (meta/packs_state.h); this scene builds the view, times the opening and wires it to them.
//
// Entered with {"gameData"} (the counters refresh and a ball drops only then). Back goes to the
// scene "menu" with {"gameData"}; so does Continue when no pack is left and no game has been
// finished yet.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/scene/scene.h"
#include "engine/util/listener_list.h"
#include "engine/widget/button.h"
#include "meta/packs_state.h"

namespace eng {
class App;
}

namespace game {

class BallPack;

// The opening's steps after the tap, in ms: the glow comes in at 0.1, starts to spin, and the
// prize box shows. The ball can be opened 400 ms after it starts to drop.
inline constexpr double kGlowInMs = 500;
inline constexpr double kGlowSpinMs = 700;
inline constexpr double kGlowStepMs = 50;
inline constexpr double kPrizeBoxMs = 1500;
inline constexpr double kReadyMs = 400;

class PacksScene : public eng::Scene {
 public:
  // draw: the prize draw's random source; empty uses the app's generator.
  explicit PacksScene(eng::App& app, RandomDraw draw = {});
  ~PacksScene() override;

  void create(const eng::SceneEvent& e) override;
  void show(const eng::SceneEvent& e) override;
  void hide(const eng::SceneEvent& e) override;

  // The rules and the actor, for the tests.
  PacksState& state() { return state_; }
  BallPack& ballPack() { return *ballPack_; }
  bool isPrizeBoxShown() const { return box_->alpha() > 0; }
  bool isGreenFrameShown() const { return green_->alpha() > 0; }
  bool isUseShown() const { return use_->alpha() > 0; }
  bool isCoverShown() const { return cover_->alpha() > 0; }
  double glowAlpha() const { return glow_->alpha(); }
  double glowRotation() const { return glow_->rotation(); }
  // True from the opening tap until its prize box shows.
  bool isOpening() const { return opening_; }

 private:
  struct Counter {
    std::shared_ptr<eng::Text> shadow, number;
  };
  struct ShadowedText {
    std::shared_ptr<eng::Text> shadow, text;
    void set(const std::string& s) const;
  };

  void buildCounters(eng::Group& view);
  void buildBuyButton(eng::Group& view);
  void buildPrizeBox();
  std::shared_ptr<eng::Button> boxButton(const std::string& key, const std::string& name, double y,
                                         void (PacksScene::*listener)());
  ShadowedText boxText(double y, const std::string& name);

  // Both counters and the buy button's cover, for these balances.
  void setCounters(double coins, double packs);
  // The counters from the game record in memory.
  void redrawCounters();
  void dropNewBall();
  bool packsTouched(const eng::TouchEvent& e);
  void openBall();
  void glowStep(const eng::TimerEvent& e);
  void showPrize();
  void hidePrizeBox();
  // Removes the prize's picture, level flag and level text.
  void removePrizeView();
  void playSound(const eng::Sound& sound);

  void packsBuyListener();
  void packsUseListener();
  void packsContinueListener();
  void packsBackListener();

  eng::App& app_;
  PacksState state_;
  double shift_ = 0;  // half of (actual screen width - 480): pinned controls move by it
  std::unique_ptr<BallPack> ballPack_;
  std::shared_ptr<eng::Image> glow_;
  Counter coins_, packs_;
  std::shared_ptr<eng::Button> buy_, back_, use_, continue_;
  std::shared_ptr<eng::Image> cover_;

  std::shared_ptr<eng::Group> box_;
  std::shared_ptr<eng::Image> green_;
  ShadowedText title_, name_;
  eng::DisplayObjectPtr picture_, flag_, levelText_;

  eng::Sound openingSound_, rewardSound_, celebrationSound_;
  eng::ListenerId touchListener_ = 0;
  eng::TimerId readyTimer_ = 0;
  bool opening_ = false;
};

// The packs scene of the app when it has been made, else null.
PacksScene* packsScene(eng::App& app);

// Registers the scene "packs". Call it once at start-up; nothing in the game goes to it.
void registerPacksScene(eng::App& app);

}  // namespace game
