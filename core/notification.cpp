/*
 * Builds a screen from three layers, back to front: a pop-up figure made by an injected maker, a
 * price text with its shadow, and the shared Back button. The scene owns the figure and ties its
 * animation to visits: show starts it and hide stops it.
 */
#include "core/notification.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/look.h"
#include "core/newLevel.h"
#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/scene/scene_manager.h"
#include "engine/widget/button.h"

namespace game {
namespace {

// The price, empty: gold over a darker copy drawn 2 units lower, at the screen centre.
void insertPrice(eng::Group& view) {
  // The shadow comes first so that the gold copy, inserted after it, covers it.
  for (const auto& [color, name, dy] : {std::tuple{kGoldShadow, "notificationPriceShadow", 2.0},
                                        std::tuple{kGold, "notificationPrice", 0.0}}) {
    auto text =
        eng::Text::create(eng::TextDef{.font = "UnitedSansRgHv", .size = 30, .color = color});
    text->setName(name);
    text->setPosition(240, 160 + dy);
    view.insert(text);
  }
}

}  // namespace

NotificationScene::NotificationScene(eng::App& app, NotificationPopUpMaker makePopUp)
    : app_(app), makePopUp_(std::move(makePopUp)) {}

void NotificationScene::create(const eng::SceneEvent&) {
  eng::Group& view = *this->view();
  auto layer = eng::Group::create();
  layer->setName("notificationPopUp");
  layer->setPosition(300, 240);
  view.insert(layer);
  // Without a maker popUp_ stays null, which is why show and hide test it.
  if (makePopUp_) popUp_ = makePopUp_(*layer);

  insertPrice(view);

  view.insert(oldBackButton(app_, "notificationBack", [this] {
    buttonSound();
    // The record is read when the button is released, so the menu gets the hub's current one.
    app_.service<eng::SceneManager>().gotoScene("menu", {{"gameData", commonData().gameData}});
  }));
}

void NotificationScene::show(const eng::SceneEvent& e) {
  if (e.phase == eng::ScenePhase::Did && popUp_) popUp_->init();
}

void NotificationScene::hide(const eng::SceneEvent& e) {
  if (e.phase == eng::ScenePhase::Did && popUp_) popUp_->pause();
}

void registerNotificationScene(eng::App& app, NotificationPopUpMaker makePopUp) {
  app.service<eng::SceneManager>().registerScene(
      "notification", [&app, makePopUp = std::move(makePopUp)] {
        // The maker is copied, not moved, into the scene, so the factory can build another scene
        // later.
        return std::make_unique<NotificationScene>(app, makePopUp);
      });
}

}  // namespace game
