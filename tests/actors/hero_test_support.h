// A headless app with the hero's item ids under the test's control.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "actors/hero.h"
#include "core/commonData.h"
#include "tests/support/test_app.h"

namespace hero_test {

constexpr double kFrame = 1.0 / 30;

class HeroTest : public ::testing::Test {
 protected:
  testing_support::HeadlessApp app;

  // A fresh hub with the items the menu scene starts it with.
  HeroTest() {
    game::resetCommonData();
    equip("Kolani", "NormalBall", "Kolani", "NormalBall");
  }
  ~HeroTest() override { game::resetCommonData(); }

  static void equip(std::string skin, std::string ball, std::string shopSkin,
                    std::string shopBall) {
    game::CommonData& hub = game::commonData();
    hub.selectedSkin = std::move(skin);
    hub.selectedBall = std::move(ball);
    hub.shopSkin = std::move(shopSkin);
    hub.shopBall = std::move(shopBall);
  }

  void frames(int n) { app->stepFrames(n); }
  static std::string current(game::Hero& h) {
    return h.state().current() ? h.state().current()->name : std::string();
  }
  // The path of the image a slot shows, "" when none was made.
  static std::string imagePath(game::Hero& h, const char* slot) {
    auto& slots = h.skeleton().slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].name() != slot) continue;
      auto image = std::dynamic_pointer_cast<eng::Image>(h.skeleton().image(i));
      return image ? image->path() : std::string();
    }
    return "no slot " + std::string(slot);
  }
};

}  // namespace hero_test
