#include "actors/hero.h"

#include <array>
#include <string_view>

#include "core/catalog.h"
#include "core/commonData.h"
#include "engine/app/app.h"
#include "engine/util/random.h"

namespace game {

namespace {

constexpr std::string_view kBallAttachment = "HeroResized/WempoSkin/Ball001";

// The endings of the attachments whose pictures follow the skin or the ball: reload drops these.
constexpr std::array<std::string_view, 11> kReloadedParts = {
    "BodyBottom",  "LegBackBottom", "LegBackTop",     "LegFrontBottom",
    "LegFrontTop", "ArmBackSleeve", "ArmFrontSleeve", "BodyTop",
    "Ball001",     "LegFrontShoe",  "LegBackShoe"};

// The animations a rig reads: the menu and shop rigs never run, the runner's never juggles.
std::set<std::string, std::less<>> animationSubset(const HeroOptions& o) {
  std::set<std::string, std::less<>> names{"MenuIdle"};
  if (o.isForGame || o.avatar) names.insert({"Walk", "Run"});
  if (o.isForGame) {
    names.insert({"Jump", "Jump3", "FallRollOver", "FallRollOver2", "Bummer01", "Bummer02",
                  "DribbleRunLeft", "DribbleRunRight", "DribbleLeft", "DribbleRight"});
  }
  if (o.isFromShop || o.isFromMenu) names.insert({"MenuDribble", "MenuDribble2", "MenuDribble3"});
  return names;
}

bool isCatalogSkin(std::string_view id) {
  return loadCatalog().isInCategory(id, categorySkins);
}

// A whole number 1 to n from the app's seeded generator (1 without an app).
std::int64_t draw(std::int64_t n) {
  eng::App* app = eng::App::get();
  return app == nullptr ? 1 : app->service<eng::Random>().upTo(n);
}

std::unique_ptr<Hero> menuStyle(const eng::App& app, bool shop, double x) {
  auto hero = std::make_unique<Hero>(
      HeroOptions{.scale = 0.6, .showBall = true, .isFromShop = shop, .isFromMenu = true});
  hero->group().setX(x + (app.actualContentWidth() - eng::App::kContentWidth) / 2);
  hero->group().setXScale(-1);
  return hero;
}

}  // namespace

std::string Hero::chooseSkin(const HeroOptions& o) {
  // Ids come from saved data or the shop: only a catalog skin names a skin of the rig.
  if (o.avatar) return isCatalogSkin(*o.avatar) ? *o.avatar : "Dravik";
  const CommonData& hub = commonData();
  const std::string& id = o.isFromShop ? hub.shopSkin : hub.selectedSkin;
  return isCatalogSkin(id) ? id : "Dravik";
}

Hero::Hero(const HeroOptions& options)
    : SkeletalActor({.file = "jsons/Hero.json",
                     .animations = animationSubset(options),
                     .scale = options.scale * 1.05,
                     .skin = chooseSkin(options),
                     .crossfades = {{"Walk", "Jump", 0}, {"Jump", "Walk", 0}},
                     .speed = 6.0 / 5,
                     .viaHub = true,
                     .label = "hero"}),
      options_(options),
      skin_(chooseSkin(options)) {
  group().setX(kHomeX);
  group().setY(kHomeY);
  // The kick posing gives the legs back the rotations the file set them up with.
  hip_ = skeleton().findBone("Hip");
  auto leg = [this](const char* top, const char* bottom) {
    Leg l{skeleton().findBone(top), skeleton().findBone(bottom)};
    if (l.top != nullptr) l.topFile = l.top->setupRotation();
    if (l.bottom != nullptr) l.bottomFile = l.bottom->setupRotation();
    return l;
  };
  front_ = leg("LegFrontTop", "LegFrontBottom");
  back_ = leg("LegBackTop", "LegBackBottom");
}

std::unique_ptr<Hero> Hero::forRunner() {
  return std::make_unique<Hero>(HeroOptions{.scale = 0.33, .isForGame = true});
}

std::unique_ptr<Hero> Hero::forMenu(const eng::App& app) {
  return menuStyle(app, false, 390);
}

std::unique_ptr<Hero> Hero::forShop(const eng::App& app) {
  return menuStyle(app, true, 440);
}

void Hero::init() {
  walkTime_ = 0;
  falling_ = false;
  SkeletalActor::init();
  skeleton().setToSetupPose();
  paused_ = false;
}

void Hero::pause() {
  SkeletalActor::pause();
  paused_ = true;
}

void Hero::resume() {
  resumeStep();
  paused_ = false;
}

void Hero::restart() {
  pause();
  reload();
  init();
}

void Hero::reload() {
  if (!options_.avatar) {
    skin_ = chooseSkin(options_);
    skeleton().setSkin(skin_);
  }
  auto& slots = skeleton().slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const eng::RegionAttachment* att = slots[i].attachment();
    int id = slots[i].attachmentId();
    if (att == nullptr && id < 0) continue;
    std::string_view name = att != nullptr ? std::string_view(att->name)
                                           : std::string_view(skeletonData().attachmentName(id));
    for (std::string_view part : kReloadedParts) {
      if (name.ends_with(part)) {
        skeleton().clearImage(i);
        break;
      }
    }
  }
  // The runner places its colliders by the head and the shoes right after a reload, before the
  // next draw: a rig that has drawn them makes them again now, so it never hands out a dropped
  // picture.
  if (!head_ && !leftShoe_ && !rightShoe_) return;
  head_ = leftShoe_ = rightShoe_ = nullptr;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const eng::RegionAttachment* att = slots[i].attachment();
    if (att == nullptr) continue;
    if (att->name.ends_with("Head") || att->name.ends_with("Shoe")) {
      rememberPart(att->name, std::dynamic_pointer_cast<eng::Image>(skeleton().refreshImage(i)));
    }
  }
}

void Hero::rememberPart(std::string_view name, const std::shared_ptr<eng::Image>& image) {
  if (name.ends_with("Shoe")) (name.ends_with("LegFrontShoe") ? rightShoe_ : leftShoe_) = image;
  if (name.ends_with("Head")) head_ = image;
}

void Hero::stand(bool /*botAllowed*/) {
  setGuard();
  pendingIdle_ = 0;
  setAnimation("MenuIdle", true);
}

void Hero::menuIdle() {
  jumping_ = false;
  kicking_ = false;
  if (pendingIdle_ == 0) idleStep();
}

void Hero::idleStep() {
  static constexpr std::array<const char*, 5> kSteps = {"MenuDribble", "MenuDribble2",
                                                        "MenuDribble3", "MenuIdle", "MenuIdle"};
  setGuard();
  pendingIdle_ = 0;
  const char* animation = kSteps[static_cast<std::size_t>(draw(5) - 1)];
  setAnimation(animation, false);
  // The next step is timed by the animation's length at normal speed while the rig plays it
  // 1.2 times faster, so each one holds its last pose briefly before the next begins.
  if (!paused_) pendingIdle_ = after(duration(animation) * 1000, [this] { idleStep(); });
}

void Hero::continueStride(const char* animation) {
  setAnimation(animation, true);
  // One stride clock runs through walking, running and dribbling, so a switch between them
  // carries on at the same point of the cycle.
  if (walkTime_ > 0) state().update(walkTime_);
  showNow();
}

void Hero::walk() {
  skeleton().setToSetupPose();
  if (falling_) return;
  group().setX(kHomeX);
  legAngle_ = kRestLegAngle;
  jumping_ = false;
  kicking_ = false;
  walking_ = true;
  continueStride(walkSpeed_ > 6 ? "Run" : "Walk");
}

void Hero::setWalkSpeed(double speed) {
  if (!jumping_) {
    if (speed > 6 && walkSpeed_ <= 6) {
      setAnimation("Run", true);
    } else if (speed < 6 && walkSpeed_ >= 6) {
      setAnimation("Walk", true);
    }
  }
  walkSpeed_ = speed;
}

void Hero::startKick(bool isLeft, bool /*isBadKick*/) {
  kicking_ = true;
  walking_ = false;
  skeleton().setToSetupPose();
  if (walkSpeed_ > 6) {
    continueStride(isLeft ? "DribbleRunLeft" : "DribbleRunRight");
  } else {
    continueStride(isLeft ? "DribbleLeft" : "DribbleRight");
  }
}

void Hero::setKickAngle(double angle, bool isLeft, double /*distanceFromPerfect*/) {
  kicking_ = true;
  legAngle_ = angle;
  leftLeg_ = isLeft;
}

void Hero::cancelKick(bool /*isLeft*/) {
  kicking_ = false;
  walking_ = true;
  if (front_.top != nullptr) front_.top->setSetupRotation(front_.topFile);
  if (back_.top != nullptr) back_.top->setSetupRotation(back_.topFile);
  showNow();
}

double Hero::leap(const char* animation) {
  skeleton().setToSetupPose();
  legAngle_ = kRestLegAngle;
  jumping_ = true;
  kicking_ = false;
  setAnimation(animation, false);
  // Jumps play 1.3 times faster than drawn, so the real time is the length over 1.3.
  return duration(animation) * 1000 / 1.3;
}

double Hero::jump() {
  return leap("Jump");
}

double Hero::saltaJump() {
  return leap("Jump3");
}

void Hero::fall(const char* animation, bool loop) {
  falling_ = true;
  kicking_ = false;
  legAngle_ = kRestLegAngle;
  setGuard();
  setAnimation(animation, loop);
  showNow();
}

void Hero::fallObstecale() {
  skeleton().setToSetupPose();
  fall(draw(2) == 1 ? "FallRollOver" : "FallRollOver2", false);
}

void Hero::caught() {
  skeleton().setToSetupPose();
  fall("FallRollOver", false);
}

void Hero::gameOver() {
  if (draw(2) == 1) {
    fall("Bummer01", true);
  } else {
    fall("Bummer02", false);
  }
  walkTime_ = 0;
}

void Hero::poseLegs() {
  auto setup = [](eng::Bone* bone, double degrees) {
    if (bone != nullptr) bone->setSetupRotation(degrees);
  };
  if (kicking_) {
    // The dribble's own leg swing, turned by the runner's angle on the kicking leg; the hip's
    // setup rotation stays 0 from the first kick on.
    setup(hip_, 0);
    Leg& kicking = leftLeg_ ? back_ : front_;
    Leg& other = leftLeg_ ? front_ : back_;
    setup(kicking.top, legAngle_);
    setup(kicking.bottom, 0);
    setup(other.top, other.topFile);
  } else {
    setup(front_.top, front_.topFile);
    setup(front_.bottom, front_.bottomFile);
    setup(back_.top, back_.topFile);
    setup(back_.bottom, back_.bottomFile);
  }
}

void Hero::animate(double step) {
  poseLegs();
  setSpeedFactor(jumping_ ? 1.3 : walkSpeed_ / 5);
  double scaled = step * speedFactor();
  state().update(scaled);
  if (walking_ || kicking_) walkTime_ += scaled;
  state().apply(skeleton());
  skeleton().updateWorldTransform();
}

eng::DisplayObjectPtr Hero::createImage(const eng::RegionAttachment& attachment) {
  const std::string& n = attachment.name;
  if (n == kBallAttachment) {
    if (!options_.showBall) return eng::Image::create("balls/emptyBall.png");
    // Only a catalog ball names a picture; anything else is the absent ball's "Ball001".
    const CommonData& hub = commonData();
    const std::string& id = options_.isFromShop ? hub.shopBall : hub.selectedBall;
    bool known = loadCatalog().isInCategory(id, categoryBalls);
    return eng::Image::create("balls/" + (known ? id : std::string("Ball001")) + ".png");
  }
  std::string base = n;
  if (options_.isFromMenu && (n.ends_with("LegFrontBottom") || n.ends_with("BodyTop"))) {
    base += "_Menu";
  }
  auto image = eng::Image::create(base + ".png");
  rememberPart(n, image);
  return image;
}

}  // namespace game
