// The prize-ball packs' rules, apart from their view: buying trophy packs for coins, opening
// one for a prize from the catalog's prize pools, equipping the prize, the way on after it, and
// the milestone events of purchases. The scene "packs" (meta/packs.h) draws what this decides
// and times the opening; tests drive it with a fixed draw and no renderer.
//
// It reads and writes the records through the hub at the moment of use (the sign-in reload may
// replace them whole) and saves every change at once.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/analytics.h"
#include "meta/prize_draw.h"

namespace game {

// A trophy pack costs 100 coins; a prize already owned pays 20 coins instead.
inline constexpr double kPackPrice = 100;
inline constexpr double kOwnedPrizeCoins = 20;

// A prize as it was entered into the records.
struct OpenedPrize {
  CatalogItemPtr item;
  std::string category;  // the row's category key ("skins" .. "cards")
  int pool = 0;          // the prize pool it came from
  bool owned = false;    // it was owned already, so 20 coins were paid in its place
};

// The analytics event of a purchase that brings `packsBought` to one of the milestones (1, 2,
// 5, 10, 15, 20, 30, 50, 100): "Bought <n> packs"; nothing otherwise.
std::optional<std::string> packsMilestoneEvent(double packsBought);
// That event's values from a game record, as texts: `gamesCount`, `usedPacks`, `highScore`,
// `totalCoins` (coins held and spent) and `avgScore` (total score per game, at least one game).
eng::AnalyticsParams packsMilestoneParams(const nlohmann::json& gameData);

class PacksState {
 public:
  explicit PacksState(const Catalog& catalog, RandomDraw draw = {});

  // ---- What the counters show, from the game record in memory ----
  double coins() const;
  double packs() const;
  // True while the coins pay for a pack (the buy button's cover is off).
  bool canBuy() const { return coins() >= kPackPrice; }

  // ---- The ready flag: a dropped ball can be opened ----
  bool ready() const { return ready_; }
  void setReady(bool ready) { ready_ = ready; }

  // The buy button released: when the coins pay for it, spends 100 coins for one pack, saves
  // the game record and sends the milestone event. False (nothing changed) when they do not.
  bool buy();

  // The ball opened: when a pack is held, spends it, draws its prize and enters it (the prize
  // itself, the packs of a bundle, or 20 coins for an owned one), saves the owned items and then
  // the game record, sends "openPack" and remembers the prize. Nothing when no pack is held.
  std::optional<OpenedPrize> open();

  // The prize shown, if any; forget() drops it (Continue, a new show, a new ball bought).
  const std::optional<OpenedPrize>& prize() const { return prize_; }
  void forget() { prize_.reset(); }

  // The prize box's title for a prize: "YouWon", or "TryAgain" and " ! (+20)" when owned.
  static std::string prizeTitle(const OpenedPrize& prize);

  // Use released: equips the remembered prize by its category ("cards" equips nothing), copies
  // the four equipped items into the game record and saves it. False when there is no prize or
  // it is no longer owned.
  bool use();

  // Continue released: true when the way on is the menu (no pack left and no game finished
  // yet), false when another ball drops.
  bool continueGoesToMenu() const;

 private:
  const Catalog& catalog_;
  PrizeDraw draw_;
  bool ready_ = false;
  std::optional<OpenedPrize> prize_;
};

}  // namespace game
