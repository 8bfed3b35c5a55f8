// A headless app with a fresh hub that records the sounds played through it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/skeletal_actor.h"
#include "core/commonData.h"
#include "engine/display/image.h"
#include "tests/support/test_app.h"

namespace cast_test {

class CastTest : public ::testing::Test {
 protected:
  testing_support::HeadlessApp app;
  std::vector<std::string> played;  // sound paths, in order
  std::vector<double> playedAt;     // frame clock of each, ms
  std::vector<std::string> errors;  // what the app's error channel heard

  CastTest() {
    game::resetCommonData();
    game::commonData().playSound = [this](const eng::Sound& s, const eng::PlayOptions&) {
      played.push_back(s.path());
      playedAt.push_back(app->now());
      return 1;
    };
    app->setUnhandledErrorHandler(
        [this](const std::string& message, const std::string&) { errors.push_back(message); });
  }
  ~CastTest() override { game::resetCommonData(); }

  void frames(int n) { app->stepFrames(n); }
  // Steps frames until the clock reaches ms: a timer due then has fired.
  void until(double ms) {
    while (app->now() < ms) frames(1);
  }
  // Steps frames as long as the next one starts before ms: a timer due then has not fired.
  void before(double ms) {
    while (app->now() + eng::App::kFrameMs < ms) frames(1);
  }

  static std::string current(game::SkeletalActor& a) {
    return a.state().current() ? a.state().current()->name : std::string();
  }
  // The path of the image a slot shows, "" when none was made.
  static std::string imagePath(game::SkeletalActor& a, const std::string& slot) {
    auto& slots = a.skeleton().slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].name() != slot) continue;
      auto image = std::dynamic_pointer_cast<eng::Image>(a.skeleton().image(i));
      return image ? image->path() : std::string();
    }
    return "no slot " + slot;
  }
  static std::string skinName(game::SkeletalActor& a) {
    return a.skeleton().skin() ? a.skeleton().skin()->name() : std::string();
  }
};

}  // namespace cast_test
