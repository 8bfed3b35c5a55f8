#include "actors/menu_figures.h"

#include <memory>

#include "actors/hand.h"
#include "actors/hero.h"
#include "actors/reward.h"
#include "core/daily_reward.h"
#include "core/menu.h"
#include "engine/app/app.h"
#include "engine/display/group.h"

namespace game {
namespace {

// The hint hand's size on the menu.
constexpr double kMenuHandScale = 0.2;
// The Claim's burst: the big coin splash.
constexpr int kClaimBurst = 2;

// The hero rig as the menu drives it: its layer holds the rig's group, placed by the rig itself.
class MenuHeroFigure final : public MenuHero {
 public:
  MenuHeroFigure(eng::App& app, eng::Group& layer) : hero_(Hero::forMenu(app)) {
    layer.insert(hero_->groupPtr());
  }
  void reload() override { hero_->reload(); }
  void init() override { hero_->init(); }
  void menuIdle() override { hero_->menuIdle(); }
  void pause() override { hero_->pause(); }

 private:
  std::unique_ptr<Hero> hero_;
};

// The tutorial finger as the menu drives it: the menu places and shows its group.
class MenuHandFigure final : public MenuHand {
 public:
  explicit MenuHandFigure(eng::Group& layer) : hand_(kMenuHandScale) {
    hand_.group().setName("menuHintHand");
    layer.insert(hand_.groupPtr());
  }
  eng::DisplayObject& view() override { return hand_.group(); }
  void init() override { hand_.init(); }
  void tapLeft() override { hand_.tapLeft(); }
  void pause() override { hand_.pause(); }

 private:
  Hand hand_;
};

// Keeps the Claim's burst alive while it plays; a new Claim's burst replaces the last one.
struct ClaimBurst {
  explicit ClaimBurst(eng::App&) {}
  std::unique_ptr<Reward> burst;
};

}  // namespace

void installMenuFigures(eng::App& app) {
  auto& figures = app.service<MenuFigures>();
  if (!figures.makeHero) {
    figures.makeHero = [&app](eng::Group& layer, double) -> std::unique_ptr<MenuHero> {
      return std::make_unique<MenuHeroFigure>(app, layer);
    };
  }
  if (!figures.makeHand) {
    figures.makeHand = [](eng::Group& layer) -> std::unique_ptr<MenuHand> {
      return std::make_unique<MenuHandFigure>(layer);
    };
  }
  auto& holder = app.service<ClaimBurst>();
  app.service<DailyRewardPopup>().setBurstHook([&holder](eng::Group& layer, double x, double y) {
    if (holder.burst) holder.burst->group().removeSelf();
    holder.burst = std::make_unique<Reward>(kClaimBurst);
    holder.burst->group().setName("claimBurst");
    layer.insert(holder.burst->groupPtr());
    holder.burst->init();
    holder.burst->group().setPosition(x, y);
  });
}

}  // namespace game
