/*
 * Adapts the message pop-up actor to the scene's interface: construction puts its group into the
 * layer, and init and pause pass straight through.
 */
#include "actors/notification_figure.h"

#include "actors/boosterMsg.h"
#include "engine/display/group.h"

namespace game {
namespace {

class NotificationPopUpFigure final : public NotificationPopUp {
 public:
  explicit NotificationPopUpFigure(eng::Group& layer) {
    popUp_.group().setName("notificationPopUpFigure");
    layer.insert(popUp_.groupPtr());
  }
  void init() override { popUp_.init(); }
  void pause() override { popUp_.pause(); }

 private:
  // Held by value, so the actor is destroyed together with this figure.
  BoosterMsg popUp_;
};

}  // namespace

std::unique_ptr<NotificationPopUp> makeNotificationPopUp(eng::Group& layer) {
  return std::make_unique<NotificationPopUpFigure>(layer);
}

}  // namespace game
