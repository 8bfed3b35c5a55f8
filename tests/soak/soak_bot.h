// The soak's player: a seeded bot that sees only what a player sees (the names, places and texts
// of the shown objects) and plays through the input script's commands, so everything it did is
// one input script that the game binary replays as it happened.
//
// In a run it kicks on its seeded side as the falling ball nears the perfect band, jumps
// with two fingers over what comes at the hero, and now and then mistimes a kick, pauses and
// resumes, presses back, or sends the app to the background and back. It answers the continue
// offer, the daily reward and the alerts; between runs it mostly plays again, else goes to the
// menu and (with the meta loop on) visits the shop, the album and its packs or the statistics.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app.h"
#include "tests/soak/screen_view.h"

namespace soak {

struct BotOptions {
  std::uint64_t seed = 1;
  bool metaLoop = false;  // between runs, visit the meta screens now and then
};

class SoakBot {
 public:
  SoakBot(eng::App& app, BotOptions options);

  // Looks at the screen after a frame and queues what the player does in the next one.
  void act(const ScreenView& view);

  // Every command so far, one script line each ("<ms> <command>").
  const std::vector<std::string>& script() const { return script_; }
  // True once the bot has bought, claimed or equipped (Use) anything: the owned-items record may
  // be written from then on.
  bool hasBoughtClaimedOrEquipped() const { return boughtClaimedOrEquipped_; }
  // True while the bot rests on the menu after arriving there, leaving the screens' timers
  // to settle (the leak counts are taken meanwhile).
  bool restingOnMenu() const { return menuRest_ > 0; }

 private:
  enum class Place { Run, Shop, Album, Stats, Menu, Other };

  void send(const std::string& command);
  void tapName(const std::string& name) { send("tapname " + name); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  // Popups over any screen; true when one was answered (or is being waited on).
  bool answerPopups(const ScreenView& view);
  void playRun(const ScreenView& view);
  void kick(double ballY);
  void jumpOver(const ScreenView& view);
  void gameOver(const ScreenView& view);
  void menu(const ScreenView& view);
  void shop(const ScreenView& view);
  void album(const ScreenView& view);
  void other(const ScreenView& view);

  eng::App& app_;
  BotOptions options_;
  std::mt19937_64 rng_;
  std::vector<std::string> script_;
  std::vector<std::string> pending_;
  std::vector<std::pair<int, std::string>> later_;  // (frames from now, command)
  bool boughtClaimedOrEquipped_ = false;

  // How many frames to wait before the next tap on a screen (screens fade and slide).
  int wait_ = 0;
  Place place_ = Place::Other;
  int placeFrames_ = 0;  // frames spent at the place
  int actions_ = 0;      // taps made at the place
  int menuRest_ = 0;
  int idle_ = 0;  // frames without anything the bot knows on the screen

  // The run: the ball's last height, the kicking side and the fingers down.
  double lastBallY_ = 0;
  int stillFrames_ = 0;  // frames the ball has not moved
  bool rightSide_ = true;
  int mistimeFrames_ = 0;    // how much earlier (above 0) or later a mistimed kick goes
  bool tappedFall_ = false;  // the falling ball has had its touch
  int jumpHeld_ = 0;      // frames the jump fingers stay down
  int jumpCooldown_ = 0;
  int jumpLead_ = 6;   // frames before the obstacle arrives that the jump goes
  int suspended_ = 0;  // frames until the app comes back
  double lastObstacleX_ = 0;
};

}  // namespace soak
