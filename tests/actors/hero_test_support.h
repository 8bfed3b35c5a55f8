// A headless app with the hero's item ids under the test's control.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "actors/hero.h"
#include "actors/hero_items.h"
#include "tests/support/test_app.h"

namespace hero_test {

constexpr double kFrame = 1.0 / 30;

class HeroTest : public ::testing::Test {
 protected:
  testing_support::HeadlessApp app;
  game::HeroItemIds ids{"Kolani", "NormalBall", "Kolani", "NormalBall"};

  HeroTest() {
    game::setHeroItemSource([this] { return ids; });
  }
  ~HeroTest() override { game::setHeroItemSource({}); }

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
