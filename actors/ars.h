// A kid obstacle, one of five kinds on the kids' rig "jsons/Enemy.json". Kinds 1 to 4 draw a new
// shirt at every init, and kids in the later shirts have no face drawn; kind 5 is always the
// tall kid "BadGuy02" with his face.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/random_draw.h"
#include "actors/skeletal_actor.h"

namespace game {

// One kid kind: the skin it is built in, its scale and the one animation it loops.
struct KidType {
  std::string_view skin;
  double scale;
  std::string_view animation;
};

// The kinds, kind k at index k - 1.
inline constexpr std::array<KidType, 5> kidTypes = {{
    {"BadGuy01", 0.4, "EnemyCrouch"},
    {"BadGuy03", 0.4, "EnemyCrouch2"},
    {"BadGuy01", 0.35, "EnemyStand"},
    {"BadGuy03", 0.4, "EnemySlide"},
    {"BadGuy02", 0.4, "EnemyTall"},
}};

// The skin number for a draw of 1 to 5: the draw itself, except that 2 (the tall kid's shirt)
// becomes 6, so the four small kinds never wear it.
int kidSkinForDraw(std::int64_t draw);
// Whether a kid in this skin number draws no face (skins 3 to 6).
inline bool kidFaceBlank(int skinNumber) {
  return skinNumber > 2;
}

class Ars : public SkeletalActor {
 public:
  // kind 1 to 5 (others are taken as the nearest); draw gives the shirt draws, the app's
  // generator when empty.
  explicit Ars(int kind, RandomDraw draw = {});

  // Registers the step, back to the setup pose, a new shirt for kinds 1 to 4, and the kind's
  // animation looped.
  void init() override;
  // The kind's animation again from its start, looped (the kids still on the field at the end
  // of a run).
  void fail();

  int kind() const { return kind_; }
  // 1 when built; the shirt drawn at the last init.
  int skinNumber() const { return skinNumber_; }

 protected:
  // Blank ball, blank faces in skins 3 to 6, whole image paths for the rest.
  eng::DisplayObjectPtr createImage(const eng::RegionAttachment& attachment) override;

 private:
  const KidType& type() const { return kidTypes[static_cast<std::size_t>(kind_ - 1)]; }

  int kind_;
  int skinNumber_ = 1;
  RandomDraw draw_;
};

}  // namespace game
