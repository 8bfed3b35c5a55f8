// The booster effect table: for every booster, the particle emitters that trail the ball in
// ultra mode and during a fireball shot, the picture the ball takes and the sound of a kick.
//
// The table is one JSON record: each booster id holds its list of emitter records (the keys of
// an emitter file plus the runner's flags `absolutePosition` and `onKick`), and the maps
// `ultraBallsImgs` and `ultraBallsSounds` go from booster id to picture and sound. It is fixed
// data, except that setting a booster up writes the ultra-mode length into its records whose
// `duration` is -1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/particles/emitter_params.h"

namespace game {

// The booster every unknown id falls back to; the table always holds its list.
inline constexpr std::string_view kFallbackBooster = "ultraBall";
// The ball picture and kick sound of a booster without an entry in the maps.
inline constexpr std::string_view kDefaultUltraBallImage = "images/UltraBall.png";
inline constexpr std::string_view kDefaultUltraKickSound = "fireballKick.mp3";

// One emitter of a booster, read from its record after the set-up.
struct BoosterEmitter {
  eng::EmitterParams params;      // what the emitter is made from
  bool absolutePosition = false;  // particles stay where they were emitted (a trail)
  bool onKick = false;            // starts at each ultra-mode kick, not for the whole mode
};

// What the runner builds its booster effects from.
struct BoosterEffects {
  std::string boosterId;  // the id set up: the one asked for, or ultraBall in its place
  std::vector<BoosterEmitter> emitters;  // in the order they are made and layered
  std::string ballImage;                 // the ultra ball's picture
  std::string kickSound;                 // the ultra-mode kick's sound
};

class BoostersConfig {
 public:
  // The fixed table.
  BoostersConfig();
  // The app's table, as app.service<BoostersConfig>() makes it: it keeps its rewritten
  // durations for as long as the app runs.
  explicit BoostersConfig(eng::App& app);

  // The app's table, made on the first call.
  static BoostersConfig& get(eng::App& app) { return app.service<BoostersConfig>(); }

  // The whole record, for reading.
  const nlohmann::json& table() const { return table_; }
  // True when the id has an emitter list of its own (the two maps are not boosters).
  bool hasEmitterList(std::string_view boosterId) const;
  // The id itself when it has an emitter list, else ultraBall.
  std::string resolve(std::string_view boosterId) const;

  // Sets up the booster equipped (unknown ids become ultraBall before the maps are read): every
  // record of its list whose `duration` is -1 gets ultraModeMs / 1000 written into it, and the
  // records, the ball picture and the kick sound are handed back. A record set up before keeps
  // its duration.
  BoosterEffects setUp(std::string_view boosterId, double ultraModeMs);

 private:
  nlohmann::json table_;
};

}  // namespace game
