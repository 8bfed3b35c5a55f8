// The booster effects group `fire`: the equipped booster's particle emitters with the ultra ball
// on top, following the ball through ultra mode and the fireball shot. Built at the scene's show
// for the booster equipped, and rebuilt only when that booster has changed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/boostersConfig.h"
#include "engine/display/filter.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/particles/emitter.h"

namespace game {

class FireGroup {
 public:
  FireGroup();

  // The show's set-up: an equipped booster without an emitter list becomes `ultraBall` on the
  // hub (`selectedBooster` is written back). When the group was built for that id nothing more
  // happens and nothing is given; otherwise the group is emptied and built again, one emitter
  // per record in order (made stopped; trails laid in `scene`), the ultra ball last at half
  // scale, and the kick sound to load is given.
  std::optional<std::string> setUp(BoostersConfig& table, std::string& selectedBooster,
                                   const std::shared_ptr<eng::Group>& scene);

  // Shown at (x, y), or hidden with every emitter stopped.
  void showAt(double x, double y);
  void hide();
  // The emitters that run through ultra mode and the fireball shot, or the per-kick ones.
  void startEmitters(bool perKick);
  void stopEmitters();
  // Every frame: the group takes the ball's place and the ultra ball its rotation.
  void follow(double x, double y, double rotation);
  void setBallFilter(const eng::ImageFilter& filter);

  const std::shared_ptr<eng::Group>& group() const { return group_; }
  // The booster id the group was built for; empty before the first set-up.
  const std::string& builtFor() const { return builtFor_; }
  const std::vector<std::shared_ptr<eng::Emitter>>& emitters() const { return emitters_; }
  const std::shared_ptr<eng::Image>& ultraBall() const { return ultraBall_; }

 private:
  std::shared_ptr<eng::Group> group_;
  std::vector<std::shared_ptr<eng::Emitter>> emitters_;
  std::vector<bool> perKick_;
  std::shared_ptr<eng::Image> ultraBall_;
  std::string builtFor_;
};

}  // namespace game
