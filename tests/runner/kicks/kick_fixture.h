// The kick rules over the run fixture, with a view that notes what the kicks asked for and a
// rig whose head and shoes the test places.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/kicks.h"
#include "tests/runner/run_state/run_fixture.h"

namespace kick_test {

// Stands in for the screen and the ball. Questions are answered from public fields that a test
// sets beforehand, and requests are written to lists or fields that it reads afterwards. Calls and
// sounds go to separate lists, so the order between a call and a sound isn't kept.
class RecordingView : public game::KickView {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> sounds;
  double vx = 0, vy = 0, spin = 0;
  double jumpMs = 900, saltaMs = 1200;
  // Moves only when a test sets it; the time given to a touch doesn't advance it.
  double clock = 0;
  // What the kicks read as the ball's vertical speed. It is separate from vy, so a velocity set by
  // a kick isn't read back.
  double ballVy = 10;
  bool firePad = false;
  // Empty the optional to play a rig that has no such part to offer.
  std::optional<eng::Point> headAt = eng::Point{0, -60};
  std::optional<eng::Point> backAt = eng::Point{-5, 0};
  std::optional<eng::Point> frontAt = eng::Point{5, 0};
  std::vector<double> angles;
  std::vector<double> spreeBlues;
  std::vector<std::string> texts;
  bool tip = false;

  // Matches the whole name, so looking for "startKick" doesn't find "startKickLeft".
  bool saw(const std::string& name) const {
    for (const auto& c : calls)
      if (c == name) return true;
    return false;
  }

  double now() override { return clock; }
  void startKick(bool isLeft) override { calls.push_back(isLeft ? "startKickLeft" : "startKick"); }
  void setKickAngle(double angle, bool) override { angles.push_back(angle); }
  void cancelKick() override { calls.push_back("cancelKick"); }
  double jump() override {
    calls.push_back("jump");
    return jumpMs;
  }
  double saltaJump() override {
    calls.push_back("saltaJump");
    return saltaMs;
  }
  void walk() override { calls.push_back("walk"); }
  std::optional<eng::Point> head() override { return headAt; }
  std::optional<eng::Point> backShoe() override { return backAt; }
  std::optional<eng::Point> frontShoe() override { return frontAt; }
  double ballVelocityY() override { return ballVy; }
  // Overwrites the last values, so after several kicks only the newest velocity is left.
  void setBallVelocity(double x, double y) override {
    vx = x;
    vy = y;
  }
  void setBallSpin(double s) override { spin = s; }
  void releaseWorld() override { calls.push_back("releaseWorld"); }
  void fireShot() override { calls.push_back("fireShot"); }
  bool isFirePadShown() override { return firePad; }
  // Both limits are exclusive. A touch at the fixture's default height of 160 is never inside, so
  // a test of the pad must pass a y above 250.
  bool isInsideFirePad(double x, double y) override { return x > 400 && y > 250; }
  void hideFirePad() override {
    // Cleared so that the next question about the pad gets the answer no, as it would after a real
    // hide.
    firePad = false;
    calls.push_back("hideFirePad");
  }
  void hideHands() override { calls.push_back("hideHands"); }
  void plainPads() override { calls.push_back("plainPads"); }
  void playSound(game::RunSound sound) override { sounds.push_back(game::soundFile(sound)); }
  void playMultiplier(int unit) override {
    // Unit 3 gives "sounds/Multiplier03.mp3".
    sounds.push_back("sounds/Multiplier0" + std::to_string(unit) + ".mp3");
  }
  void ultraKick() override { sounds.push_back("ultra"); }
  void kickBurst(bool perfect, double, double) override {
    calls.push_back(perfect ? "perfectBurst" : "badBurst");
  }
  void bubbleGood() override { calls.push_back("good"); }
  void bubbleBad() override { calls.push_back("bad"); }
  void showReward() override { calls.push_back("showReward"); }
  void floatingPoints(const std::string& text, game::KickRating, double, double,
                      const std::string& next) override {
    // Points and next multiplier are joined by a space, such as "+50 x3". Plain multiplier texts
    // land in the same list, in call order.
    texts.push_back(text + " " + next);
  }
  void showMultiplier(const std::string& text) override { texts.push_back(text); }
  void spreeUnit(int i, double blue) override {
    calls.push_back("spree" + std::to_string(i));
    // Gets one entry per call, in step with the "spree" entries among the calls.
    spreeBlues.push_back(blue);
  }
  // The points guidance is handed after each kick.
  std::vector<double> afterKickPoints;
  // Null until the fixture sets it; until then no points are noted.
  game::RunState* state = nullptr;
  void afterKick(bool, bool) override {
    // Read at the moment of the call, so it shows whether the score was already updated when the
    // guidance was told.
    if (state) afterKickPoints.push_back(state->gameStatus.newScore);
  }
  bool openTimingTip() override {
    calls.push_back("tip");
    return tip;
  }
};

// Hooks that also hold a record and note registry reports.
class KickHooks : public run_test::RecordingHooks {
 public:
  nlohmann::json record = {{"gamesCount", 12}, {"tipCircleShown", true}};
  std::vector<std::string> alerts;
  // Hands out the record itself, so whatever the kicks write to it can be checked by the test.
  nlohmann::json* gameData() override { return &record; }
  void achivmentAlert(const std::string& name) override { alerts.push_back(name); }
  void enterUltraMode() override { calls.push_back("enterUltraMode"); }
};

// A live run with the ball released, Kolani's skills (power 7, skill 9) and MAX_SPEED 13.
class KickFixture {
 public:
  KickFixture() {
    // A global, set anew by each fixture so that a value left by an earlier test doesn't matter.
    // It isn't put back afterwards.
    game::MAX_SPEED = 13;
    game::GameStatus& s = run.state.gameStatus;
    s.isGameActive = true;
    s.isStaticBall = false;
    s.preventJump = false;
    s.speed = 7;
    kicks.startRun({.power = 7, .skill = 9});
    view.state = &run.state;
  }

  game::GameStatus& status() { return run.state.gameStatus; }
  game::GameStats& stats() { return run.state.gameStats; }
  game::RunValues& ob() { return run.state.ob; }

  // A finger at (x, y) goes down at `time` ms.
  void touch(int id, double x, double time, double y = 160) {
    kicks.touched(eng::TouchEvent{.phase = eng::TouchPhase::Began,
                                  .id = id,
                                  .x = x,
                                  .y = y,
                                  .xStart = x,
                                  .yStart = y,
                                  .time = time});
  }
  // Only the phase and the id are filled in, so the id is what links the lift to its touch.
  void lift(int id) { kicks.touched(eng::TouchEvent{.phase = eng::TouchPhase::Ended, .id = id}); }
  // A ground kick with the ball at y.
  void groundKick(double ballY, bool left = false) {
    hooks.ballPosY = ballY;
    status().isLeftLeg = left;
    ob().onGround = true;
    kicks.kickBall();
  }

  run_test::RunFixture run;
  KickHooks hooks;
  RecordingView view;
  // Last on purpose: it is built from the members above, which must exist by then, and it is
  // destroyed before them.
  game::Kicks kicks{run.state, run.context, hooks, view};
};

}  // namespace kick_test
