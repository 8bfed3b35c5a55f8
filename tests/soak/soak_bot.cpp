#include "tests/soak/soak_bot.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/input/script.h"

namespace soak {

namespace {

// The ball's height (content y) at the middle of the perfect band, and how many frames before
// the ball passes it a well-timed touch comes.
constexpr double kPerfectY = 220;
constexpr double kLeadFrames = 3;
// The hero's front, where obstacles hit.
constexpr double kHeroFront = 200;

// The whole number in a text such as "1,250" (0 when it holds none).
long long numberIn(const std::string& text) {
  long long n = 0;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) n = n * 10 + (c - '0');
  }
  return n;
}

// The shown names that start with the prefix, sorted (the same choice on every replay).
std::vector<std::string> shownWith(const ScreenView& view, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& [name, object] : view.shown) {
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

SoakBot::SoakBot(eng::App& app, BotOptions options)
    : app_(app), options_(options), rng_(options.seed * 0x9E3779B97F4A7C15ull + 7) {}

void SoakBot::send(const std::string& command) {
  pending_.push_back(command);
}

void SoakBot::act(const ScreenView& view) {
  // Commands queued for later frames (the steps of a swipe) come first.
  for (auto it = later_.begin(); it != later_.end();) {
    if (--it->first <= 0) {
      send(it->second);
      it = later_.erase(it);
    } else {
      ++it;
    }
  }
  if (jumpHeld_ > 0 && --jumpHeld_ == 0) {
    send("up 10 200 200");
    send("up 11 280 200");
  }

  const Place place = view.has("ballon") && !view.has("gameOverPlay")      ? Place::Run
                      : view.has("shopCarousel")                           ? Place::Shop
                      : view.has("albumView") || view.has("openPackCards") ? Place::Album
                      : view.has("statsBack")                              ? Place::Stats
                      : view.has("menuPlay") && !view.has("menuSplash")    ? Place::Menu
                                                                           : Place::Other;
  if (place != place_) {
    place_ = place;
    placeFrames_ = 0;
    actions_ = 0;
    // Arriving on the menu, the bot rests until the screens' timers have settled.
    if (place == Place::Menu) menuRest_ = 260;
  }
  ++placeFrames_;
  if (menuRest_ > 0) --menuRest_;

  if (suspended_ > 0) {
    if (--suspended_ == 0) send("resume");
  } else if (wait_ > 0) {
    --wait_;
    if (place == Place::Run) playRun(view);
  } else if (!answerPopups(view)) {
    switch (place) {
      case Place::Run:
        playRun(view);
        break;
      case Place::Shop:
        shop(view);
        break;
      case Place::Album:
        album(view);
        break;
      case Place::Stats:
        // The statistics are read for a moment, then left.
        if (placeFrames_ > between(20, 120)) {
          tapName("statsBack");
          wait_ = 20;
        }
        break;
      case Place::Menu:
        menu(view);
        break;
      case Place::Other:
        other(view);
        break;
    }
  }
  // Now and then the phone's back key, or a trip to the background. The back key waits until a
  // screen has stood a while, and never goes on the menu, where it leaves the game.
  if (suspended_ == 0 && menuRest_ == 0 && place != Place::Other) {
    if (place != Place::Menu && wait_ == 0 && placeFrames_ > 60 && chance(1.0 / 2500)) {
      send("key back");
      wait_ = 15;
    } else if (chance(1.0 / 3000)) {
      send("suspend");
      suspended_ = between(3, 60);
    }
  }

  if (pending_.empty()) return;
  // Every command runs in the next frame: its time is that frame's start, written so that it
  // reads back as the very same number.
  char ms[64];
  const double at = static_cast<double>(app_.frameNumber()) * eng::App::kFrameMs;
  const auto end = std::to_chars(ms, ms + sizeof ms, at).ptr;
  std::string text;
  for (const std::string& command : pending_) {
    std::string line = std::string(ms, end) + " " + command;
    text += line + "\n";
    script_.push_back(std::move(line));
  }
  pending_.clear();
  auto parsed = eng::parseInputScript(text);
  if (parsed.script) app_.service<eng::ScriptDriver>().play(std::move(*parsed.script));
}

bool SoakBot::answerPopups(const ScreenView& view) {
  // The menu's splash takes every touch while it is up.
  if (view.has("menuSplash")) return false;
  if (view.has("nativeAlertButton1")) {
    tapName("nativeAlertButton1");
  } else if (view.has("dailyRewardClaim")) {
    tapName("dailyRewardClaim");
    boughtClaimedOrEquipped_ = true;
  } else if (view.has("continueGame") || view.has("continueClose")) {
    const bool accept = view.has("continueGame") && (!view.has("continueClose") || chance(0.5));
    tapName(accept ? "continueGame" : "continueClose");
  } else if (view.has("boosterButton") && !view.has("shopCarousel")) {
    tapName("boosterButton");
  } else if (view.has("gamePauseResume") && place_ == Place::Run) {
    tapName(chance(0.1) ? "gamePauseExit" : "gamePauseResume");
  } else if (view.has("gameOverPlay")) {
    gameOver(view);
  } else {
    return false;
  }
  wait_ = between(8, 30);
  return true;
}

void SoakBot::playRun(const ScreenView& view) {
  // The plain ball, or the picture of the equipped one in its place.
  const eng::DisplayObjectPtr ball =
      view.has("ballon") ? view.get("ballon") : view.get("gameBallPicture");
  const double y = ball->y();
  // The ball held still waits for its first kick; a ball frozen in the air for the lesson
  // waits for a tap on either pad.
  if (view.has("gameKickToStart") || std::abs(y - lastBallY_) < 1e-9) {
    if (++stillFrames_ > between(10, 40)) {
      send(std::string("tap ") + (chance(0.5) ? "360" : "120") + " 200");
      stillFrames_ = 0;
    }
  } else {
    stillFrames_ = 0;
    kick(y);
  }
  lastBallY_ = y;
  jumpOver(view);
  if (wait_ == 0 && view.has("gamePause") && chance(1.0 / 900)) {
    tapName("gamePause");
    wait_ = between(5, 20);
  }
}

void SoakBot::kick(double y) {
  // From the ball's fall in the last frame the bot foresees when it will pass the middle of the
  // perfect band, and touches a pad that many frames before: kLeadFrames on time (the swing's
  // shoe meets the ball there on its fourth frame), or, when the seed says so, well before (the
  // shoe meets a ball still high) or after it (the ball has fallen low, or to the ground).
  const double dy = y - lastBallY_;
  if (dy < 0) {
    tappedFall_ = false;
    return;
  }
  if (tappedFall_ || dy == 0) return;
  double ahead = -(y - kPerfectY) / dy;
  if (y < kPerfectY) {
    // The ball gains 588/900 units a frame of fall each frame.
    double at = y, v = dy;
    for (ahead = 0; at < kPerfectY && ahead < 90; ++ahead) at += (v += 588.0 / 900);
  }
  if (ahead <= kLeadFrames + mistimeFrames_) {
    send(std::string("tap ") + (rightSide_ ? "360" : "120") + " 200");
    tappedFall_ = true;
    rightSide_ = chance(0.5);
    mistimeFrames_ = chance(0.12) ? (chance(0.5) ? between(9, 13) : between(-3, -2)) : 0;
  }
}

void SoakBot::jumpOver(const ScreenView& view) {
  if (jumpCooldown_ > 0) --jumpCooldown_;
  // The nearest obstacle in front of the hero, and how fast the field brings it closer.
  double nearest = 1e9;
  for (const eng::Bounds& b : view.obstacles) {
    if (b.xMax > kHeroFront - 40 && b.xMin < nearest) nearest = b.xMin;
  }
  const double speed = lastObstacleX_ > nearest ? lastObstacleX_ - nearest : 0;
  lastObstacleX_ = nearest;
  if (jumpHeld_ > 0 || jumpCooldown_ > 0 || speed <= 0 || nearest > 600) return;
  const double frames = (nearest - kHeroFront) / speed;
  if (frames < jumpLead_) {
    send("down 10 200 200");
    send("down 11 280 200");
    jumpHeld_ = 4;
    jumpCooldown_ = 25;
    jumpLead_ = between(4, 9);
  }
}

void SoakBot::gameOver(const ScreenView& view) {
  for (const char* panel : {"victoryOk", "levelUpOk", "popupCancel", "newLevelBack"}) {
    if (view.has(panel)) return tapName(panel);
  }
  const bool toMenu = chance(options_.metaLoop ? 0.4 : 0.1) && view.has("gameOverMainMenu");
  tapName(toMenu ? "gameOverMainMenu" : "gameOverPlay");
}

void SoakBot::menu(const ScreenView& view) {
  if (menuRest_ > 0) return;
  wait_ = 30;
  if (!options_.metaLoop) return tapName("menuPlay");
  // With the meta loop: the shop, the album, the statistics, or a run.
  const int pick = between(1, 10);
  const char* button = pick <= 3   ? "menuShop"
                       : pick <= 6 ? "menuPacks"
                       : pick <= 7 ? "menuStats"
                                   : "menuPlay";
  if (view.has(button)) tapName(button);
}

void SoakBot::shop(const ScreenView& view) {
  wait_ = between(10, 25);
  if (view.has("buyWithCoins")) {
    // The purchase popup: coins when the balance covers the price, else Cancel.
    const long long price = numberIn(view.text("shopCoinPrice"));
    const long long balance = numberIn(view.text("shopCoins"));
    if (price > 0 && price <= balance) {
      tapName("buyWithCoins");
      boughtClaimedOrEquipped_ = true;
    } else if (view.has("cancelButton")) {
      tapName("cancelButton");
    }
    return;
  }
  if (view.has("cancelButton")) return tapName("cancelButton");
  if (view.has("shopSkillsDim")) return tapName("shopSkillsDim");
  if (++actions_ > 10 || placeFrames_ > 900) return tapName("backButton");
  const int pick = between(1, 10);
  if (pick <= 2) {
    const auto tabs = shownWith(view, "shopTab_");
    if (!tabs.empty()) tapName(tabs[static_cast<std::size_t>(between(0, int(tabs.size()) - 1))]);
  } else if (pick <= 6) {
    // A swipe along the carousel, one way or the other.
    const int from = between(120, 360), step = between(-80, 80);
    send("down 1 " + std::to_string(from) + " 150");
    for (int i = 1; i <= 3; ++i)
      later_.emplace_back(i, "move 1 " + std::to_string(from + i * step) + " 150");
    later_.emplace_back(6, "up 1 " + std::to_string(from + 3 * step) + " 150");
    wait_ = 30;
  } else if (pick <= 8 && view.has("buyButton")) {
    tapName("buyButton");
  } else if (view.has("useButton")) {
    tapName("useButton");
    boughtClaimedOrEquipped_ = true;
  }
}

void SoakBot::album(const ScreenView& view) {
  wait_ = between(10, 30);
  const auto rewards = shownWith(view, "claimReward");
  if (!rewards.empty()) {
    tapName(rewards.front());
    boughtClaimedOrEquipped_ = true;
    return;
  }
  if (view.has("openPackCards")) {
    // The opened pack: every card turned, or a few and then out early.
    const auto cards = shownWith(view, "revealCard");
    if (!cards.empty() && !chance(0.1)) return tapName(cards.front());
    if (view.has("claimButton")) {
      tapName("claimButton");
      boughtClaimedOrEquipped_ = true;
    }
    return;
  }
  const auto packs = shownWith(view, "openPackButton_");
  if (!packs.empty())
    return tapName(packs[static_cast<std::size_t>(between(0, int(packs.size()) - 1))]);
  if (++actions_ <= 6 && view.has("pickPackButton") && chance(0.7))
    return tapName("pickPackButton");
  if (view.has("albumChooserBackdrop")) return send("key back");
  if (view.has("useButton") && chance(0.5)) {
    boughtClaimedOrEquipped_ = true;
    return tapName("useButton");
  }
  tapName("backButton");
}

void SoakBot::other(const ScreenView& view) {
  // Screens the bot passes through: it takes their way back.
  for (const char* back :
       {"packsBack", "achivmentsBack", "newLevelBack", "notificationBack", "backButton"}) {
    if (view.has(back)) {
      tapName(back);
      wait_ = 20;
      idle_ = 0;
      return;
    }
  }
  if (++idle_ > 300) {
    send("key back");
    idle_ = 0;
  }
}

}  // namespace soak
