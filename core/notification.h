// "notification": a stub screen kept registered though no screen goes to it. It holds the
// message pop-up's figure at (300, 240), playing from each show until the scene is hidden, an
// empty price text in gold over its darker copy at the screen centre, and the old Back button,
// which goes to the menu with the hub's game record.
//
// The figure is an actor, which this layer does not know: the app's entry hands the scene a
// maker for it.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/scene.h"

namespace eng {
class App;
class Text;
}  // namespace eng

namespace game {

// The message pop-up's figure as the scene drives it.
class NotificationPopUp {
 public:
  virtual ~NotificationPopUp() = default;
  // Starts the figure's animation from its first frame.
  virtual void init() = 0;
  // Stops it; the figure stays as it is.
  virtual void pause() = 0;
};

// Makes the figure inside the given layer (its group inserted, centred at the layer's origin).
using NotificationPopUpMaker = std::function<std::unique_ptr<NotificationPopUp>(eng::Group&)>;

class NotificationScene : public eng::Scene {
 public:
  NotificationScene(eng::App& app, NotificationPopUpMaker makePopUp);

  void create(const eng::SceneEvent& e) override;
  // Phase "did": the figure starts playing.
  void show(const eng::SceneEvent& e) override;
  // Phase "did": the figure stops.
  void hide(const eng::SceneEvent& e) override;

 private:
  eng::App& app_;
  NotificationPopUpMaker makePopUp_;
  std::unique_ptr<NotificationPopUp> popUp_;  // none without a maker
};

// Registers the scene "notification" with the app's scene manager; makePopUp may be empty (the
// scene then shows no figure).
void registerNotificationScene(eng::App& app, NotificationPopUpMaker makePopUp);

}  // namespace game
