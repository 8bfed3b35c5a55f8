// The runner scene's side of the spawner: the obstacle and pick-up pools' bodies and figures,
// made once at creation, put where the spawner's slots say after every step.
#include "actors/ars.h"
#include "actors/bird.h"
#include "actors/coin.h"
#include "actors/goal.h"
#include "engine/physics/physics_world.h"
#include "runner/game.h"

namespace game {
namespace {

// Obstacles meet the ball and, for the ones to jump, the hero; kids, pick-ups and the goal
// meet only the ball.
constexpr std::uint16_t kBallOnlyCategory = 16, kBallOnlyMask = 2;
// The mask 11 is 8 + 2 + 1, so it contains the 2 that is the whole of kBallOnlyMask and lets
// obstacles meet more than the ball.
constexpr std::uint16_t kObstacleCategory = 4, kObstacleMask = 11;
constexpr std::uint16_t kGoalCategory = 1;

// The outline may come from another picture than the one on screen, as it does for the cone and
// the barrel. Fixtures start as sensors, but for pooled bodies drawPools later follows the slot's
// own flag.
eng::FixtureDef traced(const eng::Image& image, std::uint16_t category, std::uint16_t mask,
                       double bounce = 0.1) {
  return eng::FixtureDef{.shape = eng::OutlineShape::fromImage(image),
                         .friction = 0.4,
                         .bounce = bounce,
                         .sensor = true,
                         .category = category,
                         .mask = mask};
}

}  // namespace

// Each slot gets an object that carries the body and, except for the cone and the barrel, a
// separate animated figure. Slot n lives at index n - 1, and the spawner's slots stay the source
// of every position. The last branch takes whatever number the others leave; it sets the single
// goalNet_, so only the goal's slot may reach it.
void GameScene::buildPools() {
  auto& physics = app_.service<eng::PhysicsWorld>();
  obstacleGroup_ = eng::Group::create();
  obstacleGroup_->setName("gameObstacles");
  pickupBodyGroup_ = eng::Group::create();
  pickupBodyGroup_->setName("gamePickupBodies");
  pickupGroup_ = eng::Group::create();
  pickupGroup_->setName("gamePickups");
  ObstaclePool& pool = spawner_.obstacles();

  for (int n = 1; n <= OBSTACLE_COUNT; ++n) {
    PoolParts& parts = obstacleParts_[static_cast<std::size_t>(n - 1)];
    if (isKidSlot(n)) {
      // The slot number is part of the file name: a kid in slot 3 loads AnnoyingKid03Hitbox.png.
      // Renumbering the kid slots therefore means renaming the pictures too.
      auto hitbox = eng::Image::create("images/AnnoyingKid0" + std::to_string(n) + "Hitbox.png");
      hitbox->setVisible(false);
      parts.object = hitbox;
      parts.body = physics.addBody(
          hitbox, eng::BodyDef{.type = eng::BodyType::Kinematic,
                               .fixtures = {traced(*hitbox, kBallOnlyCategory, kBallOnlyMask)},
                               .name = "defender",
                               .fixedRotation = true,
                               .gravityScale = 0});
      auto kid = std::make_unique<Ars>(n);
      kid->group().setScale(-1, 1);  // facing the hero
      parts.figure = std::move(kid);
    } else if (n == CAN_INDEX || n == CONE_INDEX) {
      // CAN_INDEX is the cone and CONE_INDEX the barrel, whose body is called "trash". The
      // obstacle weights rely on the same crossing, so it cannot be straightened here alone.
      const bool cone = n == CAN_INDEX;
      auto image = eng::Image::create(cone ? "images/Cone.png" : "images/Barrel.png");
      auto shape = eng::Image::create(cone ? "images/ConeHitbox.png" : "images/Barrel_Hitbox.png");
      parts.object = image;
      // A dynamic body can be pushed by contacts, but with gravity scale 0 it does not fall by
      // itself, and drawPools puts it back on its slot.
      parts.body = physics.addBody(
          image, eng::BodyDef{.type = eng::BodyType::Dynamic,
                              .fixtures = {traced(*shape, kObstacleCategory, kObstacleMask)},
                              .name = cone ? "cone" : "trash",
                              .gravityScale = 0});
    } else if (n == BIRD_INDEX) {
      auto hitbox = eng::Image::create("WaterBot/Hitbox.png");
      hitbox->setVisible(false);
      parts.object = hitbox;
      parts.body = physics.addBody(
          hitbox, eng::BodyDef{.type = eng::BodyType::Dynamic,
                               .fixtures = {traced(*hitbox, kObstacleCategory, kObstacleMask, 0.3)},
                               .name = "bird",
                               .fixedRotation = true,
                               .gravityScale = 0});
      parts.figure = std::make_unique<Bird>();
    } else {
      // The goal has two bodies. This one is a 1 x 1 point that belongs to the slot and starts
      // solid; the net is a 170 x 55 sensor kept outside the pool parts, so drawPools moves it but
      // never changes its sensor flag.
      auto top = eng::Rect::create(0, 0, 1, 1);
      top->setVisible(false);
      parts.object = top;
      parts.body = physics.addBody(
          top, eng::BodyDef{.type = eng::BodyType::Kinematic,
                            .fixtures = {eng::FixtureDef{.shape = eng::BoxShape{1, 1},
                                                         .friction = 0.4,
                                                         .bounce = 0.4,
                                                         .category = kGoalCategory,
                                                         .mask = kBallOnlyMask}},
                            .name = "goal",
                            .gravityScale = 0});
      goalNet_ = eng::Rect::create(0, 0, 170, 55);
      goalNet_->setVisible(false);
      goalNet_->setName("gameGoalNet");
      goalNetBody_ = physics.addBody(
          goalNet_, eng::BodyDef{.type = eng::BodyType::Kinematic,
                                 .fixtures = {eng::FixtureDef{.shape = eng::BoxShape{170, 55},
                                                              .friction = 0.4,
                                                              .bounce = 0.4,
                                                              .sensor = true,
                                                              .category = kGoalCategory,
                                                              .mask = kBallOnlyMask}},
                                 .name = "net",
                                 .gravityScale = 0});
      parts.figure = std::make_unique<GoalActor>();
    }
    // The pool learns the height from the object that carries the body, so for the kids and the
    // bird it is the hitbox's height, not the figure's.
    pool.setHeight(n, parts.object->height());
    parts.object->setPosition(ObstacleSlot::kParkedX, ObstacleSlot::kParkedY);
    obstacleGroup_->insert(parts.object);
  }
  // The figures over every body, the cone and the barrel among them.
  for (PoolParts& parts : obstacleParts_) {
    // The cone and the barrel have no figure, since their own picture is what is seen. The others
    // stay at alpha 0 until startObstacleFigure shows them.
    if (!parts.figure) continue;
    parts.figure->group().setAlpha(0);
    obstacleGroup_->insert(parts.figure->groupPtr());
  }

  for (int n = 1; n <= PICKUP_COUNT; ++n) {
    PoolParts& parts = pickupParts_[static_cast<std::size_t>(n - 1)];
    auto image = eng::Image::create("images/coin.png");
    // The coin picture only gives the body its outline; the Coin figure in the other group is what
    // the player sees.
    image->setVisible(false);
    parts.object = image;
    parts.body = physics.addBody(
        image, eng::BodyDef{.type = eng::BodyType::Kinematic,
                            .fixtures = {traced(*image, kBallOnlyCategory, kBallOnlyMask)},
                            .name = "coin",
                            .gravityScale = 0});
    std::optional<std::string> letter;
    if (const auto l = PickupPool::letterOf(n)) letter = std::string(1, *l);
    // Set after the letter, so the fireball wins if its slot also has one. A slot with neither
    // passes no value to Coin.
    if (n == FIREBALL_SLOT) letter = Coin::kFireball;
    parts.figure = std::make_unique<Coin>(letter);
    parts.figure->group().setAlpha(0);
    pickupBodyGroup_->insert(image);
    pickupGroup_->insert(parts.figure->groupPtr());
  }
  drawPools();
}

// Copies the slots to the objects, bodies and figures, one way only. Nothing is read back from
// physics, so whatever a contact did to a body is overwritten here.
void GameScene::drawPools() {
  for (int n = 1; n <= OBSTACLE_COUNT; ++n) {
    const ObstacleSlot& slot = spawner_.obstacles().slot(n);
    PoolParts& parts = obstacleParts_[static_cast<std::size_t>(n - 1)];
    parts.object->setPosition(slot.x, slot.y);
    // Contacts can turn and push the dynamic obstacles. Without clearing rotation and both
    // velocities they would drift from their slots between two draws.
    parts.object->setRotation(0);
    if (parts.body) {
      parts.body->setLinearVelocity(0, 0);
      parts.body->setAngularVelocity(0);
      // The flag is written only when it differs, so an unchanged body is left alone at each step.
      if (parts.body->isSensor() != slot.sensor) parts.body->setSensor(slot.sensor);
    }
    // Only these two show the object itself; for the other slots it is hidden and the figure
    // carries the alpha.
    if (n == CAN_INDEX || n == CONE_INDEX) parts.object->setAlpha(slot.alpha);
    if (n == GOAL_INDEX) goalNet_->setPosition(slot.netX, slot.netY);
    if (parts.figure) parts.figure->group().setPosition(slot.figureX, slot.figureY);
  }
  for (int n = 1; n <= PICKUP_COUNT; ++n) {
    const PickupSlot& slot = spawner_.pickups().slot(n);
    PoolParts& parts = pickupParts_[static_cast<std::size_t>(n - 1)];
    parts.object->setPosition(slot.x, slot.y);
    // The figure shares the body's x but has its own y, so it can move up and down without moving
    // the hitbox.
    parts.figure->group().setPosition(slot.x, slot.figureY);
  }
}

void GameScene::spawnStep(double x) {
  spawner_.spawnStep(x);
}

// Draws nothing itself: the moved slots reach the bodies with the next drawPools, which pickupStep
// calls for both pools.
void GameScene::obstacleStep() {
  spawner_.obstacleStep();
}

void GameScene::pickupStep() {
  spawner_.pickupStep();
  drawPools();
}

void GameScene::putPickupsAway() {
  // Drawn at once, so that no body stays at its old place, still able to touch the ball, until the
  // next step.
  spawner_.putPickupsAway();
  drawPools();
}

void GameScene::putObstaclesAway() {
  spawner_.putObstaclesAway();
  drawPools();
}

void GameScene::setRunStartSpawnMarks(bool firstRun) {
  spawner_.setRunStartMarks(firstRun);
}

void GameScene::startObstacleFigure(int slot) {
  auto& figure = obstacleParts_[static_cast<std::size_t>(slot - 1)].figure;
  // The cone and the barrel end here, as they have no figure to start.
  if (!figure) return;
  figure->group().setAlpha(1);
  figure->group().setVisible(true);
  figure->init();
}

void GameScene::pauseObstacleFigure(int slot) {
  auto& figure = obstacleParts_[static_cast<std::size_t>(slot - 1)].figure;
  if (!figure) return;
  figure->pause();
  // Hidden by visibility while alpha stays 1; startObstacleFigure sets both again, so the pair can
  // be repeated for each use of the slot.
  figure->group().setVisible(false);
}

void GameScene::startPickupFigure(int slot) {
  // No null test is needed, as buildPools gives every pick-up slot a figure; it must have run
  // first.
  auto& figure = pickupParts_[static_cast<std::size_t>(slot - 1)].figure;
  figure->group().setAlpha(1);
  figure->group().setVisible(true);
  figure->init();
}

void GameScene::pausePickupFigure(int slot) {
  // Unlike the obstacle version this leaves the figure visible and only pauses it.
  pickupParts_[static_cast<std::size_t>(slot - 1)].figure->pause();
}

}  // namespace game
