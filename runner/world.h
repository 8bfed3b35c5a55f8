// The world of a run: the parallax layers of the five fields, the invisible ground tiles that
// count the metres and pace the spawns, the speed lines, the ball's drift back to its column,
// the low-ball slowdown and warning band, the shakes, the ball's shadow and the referee who
// chases the hero. Plain numbers only: the scene copies them onto its display objects.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runner/run_context.h"
#include "runner/run_state.h"

namespace game {

// One row of a layer list: an image row (a chain of copies of one image) or a group row (a
// level's particle emitter, which only shows and hides with its level).
struct LayerRow {
  std::string image;  // empty for a group row
  double divisor = 1;
  double y = 0;        // the copies' centre y, or with `hangs` the line they hang from
  bool hangs = false;  // y is the top: the copies' centre is half their drawn height lower
  double scaleX = 1, scaleY = 1;
  double alpha = 1;
  int level = 1;
  std::string emitter;  // a group row's emitter file
  double emitterX = 0, emitterY = 0;

  bool isGroup() const { return image.empty(); }
};

// The background rows (behind everything) and the foreground rows (above the ground tiles), in
// drawing order. Levels: 1 Stadium, 2 Glacier, 3 Castle, 4 Desert, 5 EagleField.
const std::vector<LayerRow>& backgroundRows();
const std::vector<LayerRow>& foregroundRows();

// One copy of a layer row (a group row has one "copy" that never moves).
struct LayerCopy {
  std::size_t row = 0;
  bool isGroup = false;
  int level = 1;
  double width = 0;  // drawn width
  double x = 0, y = 0;
  int place = 0;  // in its chain, from 0
  int count = 1;  // copies in its chain
  double divisor = 1;
  double alpha = 0;
};

// The copies of one layer list, built once at the scene's creation.
class LayerSet {
 public:
  // Image size at scale 1 (width, height) for a row; the scene reads it from the image.
  using ImageSize = std::function<std::pair<double, double>(const LayerRow& row)>;

  // Builds the copies, first copy at the actual screen's left edge. A row two copies cover;
  // one narrower than the screen gets floor(screen width / width) + 3. A zero-width image gets
  // one copy.
  void build(const std::vector<LayerRow>& rows, const ImageSize& size, double screenWidth,
             double margin);
  // Places every copy at its chain's start and shows the rows of `level` alone.
  void layOut(int level, double margin);
  // One frame: the copies of `level` move left by speed / divisor, last built first; one that
  // has left the screen goes back to the end of its chain, 5 units over its predecessor.
  void move(double speed, int level, double margin);

  const std::vector<LayerCopy>& copies() const { return copies_; }

 private:
  std::vector<LayerCopy> copies_;
  std::vector<std::size_t> chainStart_;  // per copy: the index of its chain's place 0
};

// The world's per-run numbers and its frame steps.
class World {
 public:
  static constexpr int kTileCount = 10;
  static constexpr int kLineCount = 9;
  static constexpr double kTileWidth = 82;
  static constexpr double kLowBallY = 250;
  static constexpr double kShadowY = 273;

  struct SpeedLine {
    double x = -300, y = 280;
    bool alive = false;
    double alpha = 0;
  };
  struct Offset {
    double x = 0, y = 0;
  };

  World(RunState& state, const RunContext& context, RunHooks& hooks);

  // Builds both layer lists (scene creation).
  void buildLayers(const LayerSet::ImageSize& size);

  // The run start's world: tiles at (n - 2) x 82, speed lines put away, the warning band clear,
  // the layers of `level` laid out.
  void startRun();
  // Tiles laid again as at a run start (an accepted continue).
  void layTiles();
  // The field's level moves on (5 goes back to 1) and its layers show.
  void moveToNextLevel();

  // ---- Frame steps, in the frame loop's order ----
  void moveLines();
  void moveLayers();
  // Drift, low ball, shakes, shadow and tiles. ballX is moved by the drift.
  void groundStep(double& ballX, double ballY);
  // The referee closes in or falls back; his figure and body follow.
  void refereeStep();
  // The referee's figure and body x from `chaserLocation`.
  void placeReferee();

  // Clears the warning band (every kick does).
  void clearBand();

  // The shadow's scale for a ball at this y: SHADOW_MAX_SCALE on the ground line at 273,
  // shrinking as the ball rises, kept in [0, SHADOW_MAX_SCALE].
  static double shadowScaleAt(double ballY);

  const LayerSet& background() const { return background_; }
  const LayerSet& foreground() const { return foreground_; }
  const std::array<double, kTileCount>& tiles() const { return tiles_; }
  const std::array<SpeedLine, kLineCount>& lines() const { return lines_; }
  int bandCounter() const { return bandCounter_; }
  double bandAlpha() const { return bandAlpha_; }
  Offset sceneShake() const { return sceneShake_; }
  Offset multiplierShake() const { return multiplierShake_; }
  double shadowScale() const { return shadowScale_; }
  double refereeFigureX() const { return refereeFigureX_; }
  double refereeBodyX() const { return refereeBodyX_; }

 private:
  void recycleTile(int i, double placeX);
  void shake(int& frames, Offset& offset, bool halved);

  RunState& state_;
  const RunContext& context_;
  RunHooks& hooks_;
  LayerSet background_, foreground_;
  std::array<double, kTileCount> tiles_{};
  std::array<SpeedLine, kLineCount> lines_{};
  int bandCounter_ = 0;
  double bandAlpha_ = 0;
  Offset sceneShake_, multiplierShake_;
  double shadowScale_ = 0;
  double refereeFigureX_ = 0;
  double refereeBodyX_ = 20;
};

}  // namespace game
