/*
 * Turns the run's speed into movement: layers, speed lines and ground tiles shift left by it, and
 * the referee gains or loses ground by its difference from his own speed. buildLayers comes first,
 * since laying out and moving work on the copies it makes; startRun then puts everything at its
 * starting place. The ground step carries a run forward: a tile that leaves on the left goes to
 * the right end, adds a metre and calls the hooks for rewards and spawns. Speed, level, metres and
 * chaser position are kept in the shared run state, not here.
 */
#include "runner/world.h"

#include <algorithm>
#include <cmath>

#include "runner/game_config.h"

namespace game {
namespace {

LayerRow image(std::string path, double divisor, double y, bool hangs, double scaleX, double scaleY,
               int level) {
  return LayerRow{.image = std::move(path),
                  .divisor = divisor,
                  .y = y,
                  .hangs = hangs,
                  .scaleX = scaleX,
                  .scaleY = scaleY,
                  .level = level};
}

// The image stays empty, and that is what makes isGroup() true for the row.
LayerRow emitterGroup(std::string file, double x, double y, int level) {
  return LayerRow{.level = level, .emitter = std::move(file), .emitterX = x, .emitterY = y};
}

// Copies of a chain leave the screen past this x.
double leftLimit(const LayerCopy& c, double margin) {
  // x is a copy's centre, so at this value its right edge lies exactly on the screen's left edge,
  // -margin.
  return -c.width / 2 - margin;
}

}  // namespace

// The rows of all levels share one list, and a picture used by two levels, such as IceSky, needs a
// row for each because a row carries a single level.
const std::vector<LayerRow>& backgroundRows() {
  static const std::vector<LayerRow> rows = {
      image("images/SoccerField Test/Stadium.png", 15, 85, false, 0.9, 0.9, 1),
      emitterGroup("images/levelemitters/FieldLevelEmitter.json", 240, 160, 1),
      image("images/SoccerField Test/GrassBack.png", 10, 180, true, 0.8, 0.8, 1),
      image("images/SoccerField Test/Goal.png", 10, 165, true, 1, 1, 1),
      image("images/Glacier/IceSky.png", 100, 85, false, 1, 1, 2),
      image("images/Glacier/IceBack.png", 35, 180, true, 1, 1, 2),
      image("images/Glacier/IceBergs.png", 25, 155, true, 1, 1, 2),
      image("images/Desert/DesertSky.png", 100, 85, false, 1, 1, 4),
      image("images/Desert/DesertBack.png", 15, 185, true, 1, 1, 4),
      image("images/Glacier/IceSky.png", 100, 85, false, 1, 1, 3),
      image("images/Castle/Ice mountains.png", 15, 60, true, 1, 1, 3),
      image("images/Castle/Castle.png", 10, 10, true, 0.9, 0.9, 3),
      image("images/EagleField/EagleSky.png", 100, 85, false, 1, 1, 5),
      image("images/EagleField/EagleBG.png", 35, 65, false, 1, 1, 5),
      image("images/EagleField/GrassBig.png", 10, 190, true, 1, 1, 5),
      image("images/EagleField/Stadium.png", 15, 130, false, 0.8, 0.8, 5),
      image("images/EagleField/Goal.png", 10, 195, true, 1, 1, 5),
  };
  return rows;
}

const std::vector<LayerRow>& foregroundRows() {
  static const std::vector<LayerRow> rows = {
      image("images/SoccerField Test/GrassFront.png", 1, 240, true, 1, 1.2, 1),
      image("images/Glacier/IceFront.png", 1, 240, true, 1.2, 1.2, 2),
      emitterGroup("images/levelemitters/GlacierLevelEmitter.json", 440, 120, 2),
      image("images/Castle/Floor.png", 1, 220, true, 1.2, 1.2, 3),
      image("images/Desert/DesertFront.png", 1, 240, true, 1.2, 1.2, 4),
      image("images/EagleField/GrassBigFront.png", 1, 240, true, 1.2, 1.2, 5),
  };
  return rows;
}

void LayerSet::build(const std::vector<LayerRow>& rows, const ImageSize& size, double screenWidth,
                     double margin) {
  copies_.clear();
  chainStart_.clear();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const LayerRow& row = rows[r];
    if (row.isGroup()) {
      // Group rows get an entry too: chainStart_ must keep one entry per copy, as move() reads
      // both vectors with the same index.
      chainStart_.push_back(copies_.size());
      copies_.push_back(LayerCopy{.row = r, .isGroup = true, .level = row.level, .alpha = 1});
      continue;
    }
    const auto [w0, h0] = size(row);
    const double width = w0 * row.scaleX;
    // A hanging image 100 high at scale 1.2 with y 240 gets its centre at 240 + 60 = 300.
    const double y = row.hangs ? row.y + h0 * row.scaleY / 2 : row.y;
    // A picture with no width would stack every copy on one spot; one copy is enough.
    int count = 1;
    if (width > 0) {
      count = 2;
      // The spare copies keep the screen covered while one is on its way back to the end. A width
      // of 200 on a screen of 480 gives 2 + 2 + 1 = 5 copies.
      if (width < screenWidth) count += static_cast<int>(std::floor(screenWidth / width)) + 1;
    }
    const std::size_t start = copies_.size();
    for (int place = 0; place < count; ++place) {
      chainStart_.push_back(start);
      copies_.push_back(LayerCopy{.row = r,
                                  .level = row.level,
                                  .width = width,
                                  .x = width * (place + 0.5) - margin,
                                  .y = y,
                                  .place = place,
                                  .count = count,
                                  .divisor = row.divisor,
                                  .alpha = row.alpha});
    }
  }
}

void LayerSet::layOut(int level, double margin) {
  for (LayerCopy& c : copies_) {
    if (!c.isGroup) c.x = c.width * (c.place + 0.5) - margin;
    c.alpha = c.level == level ? 1 : 0;
  }
}

void LayerSet::move(double speed, int level, double margin) {
  // The walk runs backwards so that place 0 finds its chain's last copy already moved; turning it
  // round would break the choice of predecessor below. Testing i before the decrement lets the
  // unsigned index stop at 0.
  for (std::size_t i = copies_.size(); i-- > 0;) {
    LayerCopy& c = copies_[i];
    if (c.isGroup || c.level != level) continue;
    const double step = speed / c.divisor;
    c.x -= step;
    if (c.x < leftLimit(c, margin)) {
      // Place 0 follows the chain's last copy, which has already moved this frame; any other
      // copy follows the one built before it, which moves after it.
      const std::size_t pred = c.place == 0 ? chainStart_[i] + c.count - 1 : i - 1;
      // For a copy after place 0 the predecessor has yet to make this frame's step, so the step is
      // taken off here too. Their centres then end up width - 5 apart.
      c.x = copies_[pred].x + c.width - 5 - step;
    }
  }
}

World::World(RunState& state, const RunContext& context, RunHooks& hooks)
    : state_(state), context_(context), hooks_(hooks) {}

void World::buildLayers(const LayerSet::ImageSize& size) {
  background_.build(backgroundRows(), size, context_.screenWidth, context_.margin);
  foreground_.build(foregroundRows(), size, context_.screenWidth, context_.margin);
}

void World::startRun() {
  layTiles();
  for (SpeedLine& line : lines_) line = SpeedLine{};
  bandCounter_ = 0;
  bandAlpha_ = 0;
  background_.layOut(state_.gameStatus.level, context_.margin);
  foreground_.layOut(state_.gameStatus.level, context_.margin);
  refereeFigureX_ = 0;
  refereeBodyX_ = 20;
}

void World::layTiles() {
  // The tiles start at -82, 0, 82 and so on up to 656, so the first one lies left of x 0 and is
  // the first to be recycled.
  for (int n = 1; n <= kTileCount; ++n) tiles_[n - 1] = (n - 2) * kTileWidth;
}

void World::moveToNextLevel() {
  int& level = state_.gameStatus.level;
  // The remainder is taken before adding 1, which keeps levels counted from 1: with five levels, 4
  // gives 5 and 5 gives 1.
  level = level % LEVELS_COUNT + 1;
  background_.layOut(level, context_.margin);
  foreground_.layOut(level, context_.margin);
}

void World::moveLines() {
  const double speed = state_.gameStatus.speed;
  for (SpeedLine& line : lines_) {
    // At speed 6 or less a live line is only hidden. It keeps its place and stays alive, so it
    // goes on from there once the speed rises again.
    if (line.alive && speed > 6) {
      line.alpha = 0.2;
      line.x -= 3 * speed;
      if (line.x < -100) line.alive = false;
    } else {
      line.alpha = 0;
    }
  }
}

void World::moveLayers() {
  const double speed = state_.gameStatus.speed;
  const int level = state_.gameStatus.level;
  background_.move(speed, level, context_.margin);
  foreground_.move(speed, level, context_.margin);
}

void World::groundStep(double& ballX, double ballY) {
  GameStatus& s = state_.gameStatus;

  // The ball drifts back to its column one unit a frame.
  if (ballX > BALL_X + 1) {
    ballX -= 1;
  } else if (ballX < BALL_X - 1) {
    ballX += 1;
  }

  // A low ball slows the world down (never below one under MIN_SPEED; a slower world, after
  // bounces on the ground, is lifted to it) and the warning band fades in, then flickers.
  if (ballY > kLowBallY) {
    s.speed = std::max(s.speed * 0.99, MIN_SPEED - 1);
    hooks_.setWalkSpeed(s.speed);
    // The alpha grows by 0.01 for each low frame. At the count of 5 six flips start, 50 ms apart,
    // each setting 0.7 minus the alpha, so 0.05 becomes 0.65; from 0.6 up the fade waits for a
    // flip to bring it down. The count passes 5 once between two clears, so one fade starts one
    // flicker.
    if (bandAlpha_ < 0.6) {
      ++bandCounter_;
      bandAlpha_ = bandCounter_ / 100.0;
      if (bandCounter_ == 5 && context_.repeat) {
        context_.repeat(50, 6, [this] { bandAlpha_ = bandCounter_ == 0 ? 0 : 0.7 - bandAlpha_; });
      }
    }
  }

  shake(s.shakeamount, sceneShake_, false);
  shake(s.shakeamount2, multiplierShake_, true);

  shadowScale_ = shadowScaleAt(ballY);

  // The first tile's place follows the tenth before the tenth moves this frame; every other
  // tile follows the one before it, which has already moved.
  for (int i = 0; i < kTileCount; ++i) {
    const double placeX =
        i == 0 ? tiles_[kTileCount - 1] + kTileWidth - s.speed : tiles_[i - 1] + kTileWidth;
    // A recycled tile is not moved again, as placeX already allows for this frame's step.
    if (tiles_[i] < -60 - context_.margin) {
      recycleTile(i, placeX);
    } else {
      tiles_[i] -= s.speed;
    }
  }
}

void World::recycleTile(int i, double placeX) {
  tiles_[i] = placeX;
  const auto pick = context_.inRange(1, 30);
  // Picks above kLineCount start no line, and a line still under way is left alone rather than
  // restarted.
  if (pick <= kLineCount) {
    SpeedLine& line = lines_[pick - 1];
    if (!line.alive) line = SpeedLine{.x = placeX + 40, .y = 280, .alive = true, .alpha = 1};
  }
  int& meters = state_.ob.score;
  ++meters;
  // The referee's first gain comes at 60 metres, then at 80, 100 and so on, up to his maximum
  // speed.
  if (meters % 20 == 0 && meters > 50) {
    state_.ob.refereeSpeed =
        std::min(state_.ob.refereeSpeed + REFEREE_ACCELERATION, REFEREE_MAX_SPEED);
  }
  // Both hooks run after the count has gone up, so they see the new metre; the spawn gets the
  // place the tile has just taken.
  hooks_.distanceRewards(meters);
  hooks_.spawnStep(placeX);
}

void World::shake(int& frames, Offset& offset, bool halved) {
  if (frames <= 0) return;
  // The reach is drawn from the frames left, so the shake weakens as it runs out. With 10 frames
  // left the bound is 10, or 6 when halved; the + 1 keeps the halved bound at 1 for the last
  // frame.
  const std::int64_t s = halved ? context_.inRange(1, frames / 2 + 1) : context_.inRange(1, frames);
  offset.x = static_cast<double>(context_.inRange(-s, s));
  offset.y = static_cast<double>(context_.inRange(-s, s));
  --frames;
}

double World::shadowScaleAt(double ballY) {
  // This comes to SHADOW_MAX_SCALE * ballY / kShadowY: half the full scale at y 136.5. The clamp
  // handles a ball above y 0 or below the ground line.
  const double scale = SHADOW_MAX_SCALE * (1 - (kShadowY - ballY) / kShadowY);
  return std::clamp(scale, 0.0, SHADOW_MAX_SCALE);
}

void World::clearBand() {
  // The count has to go to 0 along with the alpha: a flicker still running reads it and then holds
  // the band at 0 instead of flipping it back on.
  bandCounter_ = 0;
  bandAlpha_ = 0;
}

void World::refereeStep() {
  GameStatus& s = state_.gameStatus;
  const double prev = s.chaserLocation;
  const double refSpeed = state_.ob.refereeSpeed;
  double gap = refSpeed - s.speed;
  // From position 10 on he closes in at half the difference, while falling back is never halved.
  // At 20, with speeds 12 against 10, he moves to 21.
  if (prev >= 10 && refSpeed > s.speed) gap /= 2;
  s.chaserLocation = std::max(prev + gap, -200.0);
  // The hooks fire only in the step that crosses 0, not on every frame spent on one side. Position
  // 0 itself counts as chasing.
  if (prev >= 0 && s.chaserLocation < 0) {
    hooks_.refereeWalk();
    hooks_.reportChallenge("runFromBully");
  } else if (prev < 0 && s.chaserLocation >= 0) {
    hooks_.refereeChase();
  }
  placeReferee();
}

void World::placeReferee() {
  refereeFigureX_ = std::max(-context_.margin - 200, state_.gameStatus.chaserLocation);
  refereeBodyX_ = refereeFigureX_ + 80;
}

}  // namespace game
