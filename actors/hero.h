// The hero rig: the player's figure on "jsons/Hero.json". It wears the equipped (or previewed)
// skin and ball, walks, runs, dribbles with either leg, jumps, falls and idles with the ball in
// the menu and the shop. The runner poses its kicking leg every frame through setKickAngle.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "actors/skeletal_actor.h"
#include "engine/display/image.h"

namespace eng {
class App;
}

namespace game {

// The six arguments of the rig's construction.
struct HeroOptions {
  double scale = 1;
  bool showBall = false;
  bool isFromShop = false;            // previews the shop's skin and ball
  std::optional<std::string> avatar;  // a skin id to wear instead of the equipped one
  bool isFromMenu = false;            // menu-style pictures and the idle animations
  bool isForGame = false;             // the running, kicking, jumping and falling animations
};

class Hero : public SkeletalActor {
 public:
  // Where a built rig stands: a quarter of the content width in (less 3), on the ground line.
  static constexpr double kHomeX = 480 * 0.25 - 3;
  static constexpr double kHomeY = 320 * 0.85;
  // The kicking leg's angle from the start of a kick until the runner sets one.
  static constexpr double kRestLegAngle = -82;

  explicit Hero(const HeroOptions& options);

  // The runner's rig: scale 0.33, no ball, where built.
  static std::unique_ptr<Hero> forRunner();
  // The menu's rig: scale 0.6 with its ball, mirrored to face left, at x 390 moved right by half
  // the letterbox width (the app's actual content width less 480).
  static std::unique_ptr<Hero> forMenu(const eng::App& app);
  // The shop's rig: as the menu's, previewing the shop's pair, at x 440.
  static std::unique_ptr<Hero> forShop(const eng::App& app);

  // walkTime back to 0, falling cleared, step registered, setup pose, paused cleared.
  void init() override;
  // Step removed, paused set. A pending idle step is not cancelled.
  void pause() override;
  // Continues where it stopped: the stopped time is not played.
  void resume();
  // Restarts the rig in the items now equipped: pause, reload, init.
  void restart();

  // Skin again from the hub (an avatar rig keeps its own), and the pictures of the body, legs,
  // sleeves, shoes and ball dropped so the next draw makes them with the current choices.
  void reload();
  // "MenuIdle" looped from its first frame; a pending idle step is forgotten, not cancelled.
  void stand(bool botAllowed = false);
  // Starts the menu idle sequence unless a step of it is pending.
  void menuIdle();
  // Back to walking ("Run" above speed 6, else "Walk"), continuing the stride clock; while
  // falling only the setup pose comes back.
  void walk();
  // Stores the runner's speed; switches between "Walk" and "Run" across 6 unless jumping.
  void setWalkSpeed(double speed);
  // Dribbles with the given leg, continuing the stride clock. isBadKick is not used.
  void startKick(bool isLeft, bool isBadKick = false);
  // The kicking leg's upper-bone angle (degrees) and side for the following steps.
  void setKickAngle(double angle, bool isLeft, double distanceFromPerfect = 0);
  // Back to walking in the current animation, the upper legs at their file rotations.
  void cancelKick(bool isLeft = false);
  // "Jump" (or "Jump3") once at 1.3 times speed; gives the real time it takes in ms.
  double jump();
  double saltaJump();
  // The falls: "FallRollOver" or "FallRollOver2" (even chance), "FallRollOver" when caught,
  // and at the end "Bummer01" looped or "Bummer02" once (even chance).
  void fallObstecale();
  void caught();
  void gameOver();

  // The images of the head and the shoes the figure shows (or, right after a reload, shows
  // from its next draw); empty before the first draw.
  std::shared_ptr<eng::Image> getHead() const { return head_; }
  std::shared_ptr<eng::Image> getLeftShoe() const { return leftShoe_; }
  std::shared_ptr<eng::Image> getRightShoe() const { return rightShoe_; }

  // The rig's state, for the runner and the tests.
  const HeroOptions& options() const { return options_; }
  const std::string& skinName() const { return skin_; }
  double walkSpeed() const { return walkSpeed_; }
  double legAngle() const { return legAngle_; }
  double walkTime() const { return walkTime_; }
  bool isLeftLeg() const { return leftLeg_; }
  bool isKicking() const { return kicking_; }
  bool isWalking() const { return walking_; }
  bool isJumping() const { return jumping_; }
  bool isFalling() const { return falling_; }
  bool isPaused() const { return paused_; }
  bool idleStepPending() const { return pendingIdle_ != 0; }

 protected:
  void animate(double step) override;
  eng::DisplayObjectPtr createImage(const eng::RegionAttachment& attachment) override;

 private:
  struct Leg {
    eng::Bone* top = nullptr;
    eng::Bone* bottom = nullptr;
    double topFile = 0;
    double bottomFile = 0;
  };

  // The skin this rig wears now: the avatar, else the hub's equipped or previewed one, when it
  // is a catalog skin; else Dravik.
  static std::string chooseSkin(const HeroOptions& options);
  void poseLegs();
  // Keeps the image made for an attachment when it is the head or a shoe.
  void rememberPart(std::string_view name, const std::shared_ptr<eng::Image>& image);
  // Sets a looping stride animation and moves it on by the stride clock.
  void continueStride(const char* animation);
  void idleStep();
  double leap(const char* animation);
  void fall(const char* animation, bool loop);

  HeroOptions options_;
  std::string skin_;
  double walkSpeed_ = 6;
  double legAngle_ = kRestLegAngle;
  bool leftLeg_ = false;
  bool kicking_ = false;
  bool walking_ = false;
  bool jumping_ = false;
  bool falling_ = false;
  bool paused_ = false;
  double walkTime_ = 0;
  eng::TimerId pendingIdle_ = 0;
  std::shared_ptr<eng::Image> head_, leftShoe_, rightShoe_;
  eng::Bone* hip_ = nullptr;
  Leg front_;  // the right leg
  Leg back_;   // the left leg
};

}  // namespace game
