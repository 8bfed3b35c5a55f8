// A pick-up on the field: a plain coin, a letter coin of the brand word (Z, U, N, O) showing its
// letter on the coin's face, or the fireball pick-up ("Fireball").
#pragma once

#include <optional>
#include <string>

#include "actors/skeletal_actor.h"

namespace game {

class Coin : public SkeletalActor {
 public:
  // The letter that names the fireball pick-up.
  static constexpr const char* kFireball = "Fireball";

  // No letter: a plain coin; "Z", "U", "N" or "O": a letter coin; "Fireball": the fireball.
  explicit Coin(std::optional<std::string> letter = std::nullopt);

  // Registers the step and loops "Coin" ("animation" for the fireball).
  void init() override;
  // "Collect" looped, and the pick-up pauses itself after one run of it, so it freezes at the
  // end. The timer is not cancelled: it pauses the pick-up even after a new init.
  void collect();

  const std::optional<std::string>& letter() const { return letter_; }
  bool isFireball() const { return letter_ == kFireball; }

 protected:
  // The fireball's parts from "Blue/"; a letter coin's "Coin" part is the letter's picture, the
  // rest from "Coin/".
  eng::DisplayObjectPtr createImage(const eng::RegionAttachment& attachment) override;

 private:
  std::optional<std::string> letter_;
};

}  // namespace game
