// The runner scene's view: every display object the scene makes, put into the view once at
// creation from the field at the bottom to the continue dialog on top. The world, the coach and
// the pause controls lie under the dark layer of ultra mode; the hero, the ball, the pick-ups
// and the scoreboard over it.
#include "actors/bubble.h"
#include "actors/chaser.h"
#include "actors/coach.h"
#include "actors/comments.h"
#include "actors/hand.h"
#include "actors/hero.h"
#include "actors/reward.h"
#include "engine/particles/emitter.h"
#include "runner/continue_dialog.h"
#include "runner/fire_group.h"
#include "runner/game.h"
#include "runner/game_config.h"
#include "runner/guidance_screen.h"
#include "runner/hud.h"

namespace game {

void GameScene::buildView() {
  // From bottom to top.
  eng::Group& v = *view();
  auto backGroup = eng::Group::create();
  backGroup->setName("gameBackground");
  v.insert(backGroup);
  auto imageSize = [](const LayerRow& row) {
    auto probe = eng::Image::create(row.image);
    return std::pair{probe->width(), probe->height()};
  };
  world_.buildLayers(imageSize);
  buildLayers(*backGroup, world_.background(), backgroundRows(), background_);

  tilesGroup_ = eng::Group::create();
  tilesGroup_->setName("gameTiles");
  for (int i = 0; i < World::kTileCount; ++i) {
    tiles_[i] = eng::Rect::create(0, 0, World::kTileWidth, 20);
    tiles_[i]->setY(state_.ob.groundLevel);
    tilesGroup_->insert(tiles_[i]);
  }
  tilesGroup_->setAlpha(0);
  v.insert(tilesGroup_);

  auto frontGroup = eng::Group::create();
  frontGroup->setName("gameForeground");
  v.insert(frontGroup);
  buildLayers(*frontGroup, world_.foreground(), foregroundRows(), foreground_);

  for (auto& line : lines_) {
    line = eng::Image::create("images/SpeedLines.png");
    line->setScale(0.5, 0.4);
    line->setAlpha(0);
    line->setX(-300);
    line->setName("gameSpeedLine");
    v.insert(line);
  }

  band_ = eng::Rect::create(0, 0, context_.screenWidth, 84);
  band_->setPosition(240, 280);
  band_->setFillColor(eng::Color::rgb255(255, 0, 0));
  band_->setAlpha(0);
  band_->setName("gameLowBallBand");
  v.insert(band_);

  // The coach and the pause controls stand behind the world's obstacles, so the dark layer of
  // ultra mode dims them with the world.
  coach_->group().setName("gameCoach");
  bubble_->group().setName("gameBubble");
  v.insert(coach_->groupPtr());
  v.insert(bubble_->groupPtr());
  Hud& hud = *hud_;
  v.insert(hud.pauseButton);
  v.insert(hud.muteButton);
  v.insert(hud.unmuteButton);

  buildPools();
  buildBodies();
  v.insert(pickupBodyGroup_);
  v.insert(hud.obstacleArrow);
  v.insert(heroSprite_);
  v.insert(refereeRect_);
  v.insert(obstacleGroup_);
  v.insert(darkLayer_);
  v.insert(ultraGlow_);

  for (const eng::DisplayObjectPtr& part :
       {eng::DisplayObjectPtr(hud.scoreBg), eng::DisplayObjectPtr(hud.points)}) {
    v.insert(part);
  }
  for (auto& unit : hud.spreeUnits) {
    unit->setName("gameSpreeUnit");
    v.insert(unit);
  }
  // The good-kick burst over the units, under the multiplier texts.
  if (goodBurst_) v.insert(goodBurst_);
  hud.fullSpree->setName("gameFullSpree");
  hud.nextMultiplier->setName("gameNextMultiplier");
  v.insert(hud.fullSpree);
  v.insert(hud.multiplier);
  v.insert(hud.nextMultiplier);

  // The pick-ups above the scoreboard: a coin placed at the top edge shows over it.
  v.insert(pickupGroup_);
  v.insert(goalNet_);
  for (auto& reward : rewards_) {
    reward->group().setName("gameReward");
    v.insert(reward->groupPtr());
  }
  chaser_->group().setName("gameReferee");
  v.insert(chaser_->groupPtr());
  hud.padCircles[0]->setName("gameLeftCircle");
  hud.padCircles[1]->setName("gameRightCircle");
  for (std::size_t i = 0; i < hud.padRings.size(); ++i) {
    v.insert(hud.padCircles[i]);
    v.insert(hud.padRings[i]);
  }
  v.insert(hud.middleRing);
  hud.leftIcon->setName("gameLeftIcon");
  hud.rightIcon->setName("gameRightIcon");
  hud.fireIcon->setName("gameFireIcon");
  for (const auto& pad :
       {hud.leftPad, hud.leftIcon, hud.rightPad, hud.rightIcon, hud.firePad, hud.fireIcon}) {
    v.insert(pad);
  }
  guidanceScreen_->markerLayer()->setName("gameMarkerLayer");
  v.insert(guidanceScreen_->markerLayer());
  for (auto& hand : hands_) {
    hand->group().setAlpha(0);
    hand->group().setName("gameHand");
    v.insert(hand->groupPtr());
  }
  comments_->group().setName("gamePraise");
  v.insert(comments_->groupPtr());
  hero_->group().setName("gameHero");
  v.insert(hero_->groupPtr());
  // The bursts at the ball, under the points texts that rise beside it.
  for (const auto& burst : {perfectBurst_, badBurst_}) {
    if (burst) v.insert(burst);
  }
  hud.floatingPoints[1]->setName("gameKickPointsColour");
  hud.floatingPoints[3]->setName("gamePassPointsGreen");
  for (auto& text : hud.floatingPoints) v.insert(text);

  shadow_ = eng::Image::create("HeroResized/WempoSkin/Shadow.png");
  shadow_->setPosition(BALL_X, World::kShadowY);
  shadow_->setName("gameShadow");
  v.insert(kickCollider_);
  v.insert(jumpLeg_);
  v.insert(shadow_);
  v.insert(groundStrip_);

  ballPicture_ = eng::Group::create();
  ballPicture_->setName("gameBallPictures");
  v.insert(fire_->group());
  v.insert(ball_);
  v.insert(ballPicture_);
  v.insert(hud.kickToStart);
  hud.coinsShadow->setName("gameCoinsShadow");
  v.insert(hud.coinsShadow);
  v.insert(hud.coins);
  v.insert(hud.coinIcon);
  for (auto& letter : hud.letters) v.insert(letter);
  v.insert(hud.challengeBanner);
  v.insert(hud.pauseScreen);
  v.insert(guidanceScreen_->notification());
  v.insert(continueDialog_->group());
}

void GameScene::buildLayers(eng::Group& into, const LayerSet& set,
                            const std::vector<LayerRow>& rows,
                            std::vector<eng::DisplayObjectPtr>& objects) {
  for (const LayerCopy& copy : set.copies()) {
    const LayerRow& row = rows[copy.row];
    eng::DisplayObjectPtr object;
    if (copy.isGroup) {
      auto group = eng::Group::create();
      if (auto emitter = eng::Emitter::load(row.emitter)) {
        emitter->setPosition(row.emitterX, row.emitterY);
        group->insert(emitter);
      }
      object = group;
    } else {
      auto image = eng::Image::create(row.image);
      image->setScale(row.scaleX, row.scaleY);
      image->setPosition(copy.x, copy.y);
      object = image;
    }
    object->setAlpha(copy.alpha);
    into.insert(object);
    objects.push_back(object);
  }
}

}  // namespace game
