/*
 * Checks the soak's invariants after each frame and keeps the first failure as text. A step hook
 * samples whether the run loop is registered and paused before the frame listeners run, and the
 * checks afterwards compare that sample with what the frame did. Most checks work on differences,
 * so each stage stores its figures as the next frame's starting point, and a reloaded record
 * restarts the sums without comparing them. The run checks must come before the record checks,
 * because a settlement is judged by the run-under-way flags they set. File saves and
 * return-to-menu counts are looked at last.
 */
#include "tests/soak/soak_checks.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "core/achivmentsManager.h"
#include "core/catalog.h"
#include "core/commonData.h"
#include "core/record_files.h"
#include "core/record_store.h"
#include "engine/anim/timers.h"
#include "engine/anim/transitions.h"
#include "engine/scene/scene_manager.h"
#include "runner/game.h"
#include "runner/game_config.h"

namespace soak {

namespace {

using Json = nlohmann::json;

// The finish reasons a run record may carry.
const std::set<std::string> kFinishReasons = {"ball out of screen", "fallByCone",  "fallByCan",
                                              "fallByBot",          "hitSmallKid", "hitTwoKids",
                                              "catchedBYVelka"};

// Every scene the game registers, for the leak baseline's set of scenes made.
const char* const kScenes[] = {"menu",      "game",       "gameOver", "shop",
                               "packs",     "openPack",   "album",    "stats",
                               "statsCopy", "achivments", "newLevel", "notification"};

// A missing or non-number field reads as 0, so a fresh record that lacks a counter can be summed
// and compared like a full one.
double count(const Json& gd, const char* key) {
  auto it = gd.find(key);
  return it != gd.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

SoakChecks::SoakChecks(eng::App& app) : app_(app) {
  // Just before the frame listeners run: whether the run loop is among them, and paused.
  stepHook_ = app_.addStepHook(eng::FrameStep::Transitions, [this] {
    game::GameScene* scene = game::gameScene(app_);
    // Sampled before the listeners because they may add or remove the loop within the frame: a
    // loop that takes itself off while running still owed one step. Without a scene both flags are
    // false.
    loopRegistered_ = scene && scene->isUpdateRegistered();
    pausedAtLoop_ = scene && scene->runState().gameStatus.isGamePaused;
  });
  // A game-record load replaces the record whole: the sums start again from it.
  reloadListener_ = game::commonData().recordReloaded.add([this](const game::RecordReloaded& r) {
    // Only a flag is set here; the next recordChecks takes the new figures without comparing them
    // with those of the replaced record.
    if (r.point == game::RecordLoadPoint::GameRecordInstalled) rebase_ = true;
  });
  // Marking the files now keeps ones left from before the soak from looking like saves in its
  // first frame.
  gameFile_ = markOf(game::GAME_DATA_FILE);
  shopFile_ = markOf(game::SHOP_FILE);
  shopFileAtStart_ = shopFile_.exists;
}

// Both callbacks capture this object, so they must be gone before it is.
SoakChecks::~SoakChecks() {
  app_.removeStepHook(stepHook_);
  game::commonData().recordReloaded.remove(reloadListener_);
}

void SoakChecks::fail(const std::string& what) {
  // Only the first failure is kept, since later ones may merely follow from it.
  if (!failure_) failure_ = "frame " + std::to_string(app_.frameNumber() - 1) + ": " + what;
}

void SoakChecks::afterFrame(const ScreenView& view, const BotSignals& bot) {
  if (view.notFinite) fail("not a finite number: " + *view.notFinite);
  runChecks();
  recordChecks(view);
  saveChecks(bot);
  leakChecks(view, bot);
}

void SoakChecks::runChecks() {
  game::GameScene* scene = game::gameScene(app_);
  if (!scene) return;
  const game::RunState& state = scene->runState();
  const game::GameStatus& s = state.gameStatus;
  // The finite test is needed as well as the bounds: a NaN compares false with both and would pass
  // them.
  if (!std::isfinite(s.speed) || s.speed < 0 || s.speed > game::MAX_SPEED)
    fail("speed " + std::to_string(s.speed) + " outside 0 to MAX_SPEED");

  // Exactly one frame of the run loop while it is registered, none otherwise.
  const std::uint64_t updates = scene->lifecycle().updateCount();
  // The counter is stored before the verdict, so one bad frame is not counted again in the next.
  // Going from 412 to 413 gives 1, which is right only if the loop was registered.
  const std::uint64_t ran = updates - updates_;
  updates_ = updates;
  if (ran != (loopRegistered_ ? 1u : 0u))
    fail("the run loop ran " + std::to_string(ran) +
         " times in a frame (registered: " + std::to_string(loopRegistered_) + ")");
  if (loopRegistered_ && pausedAtLoop_) fail("the run loop is registered while paused");

  int obstacles = 0, pickups = 0;
  // Slots are numbered from 1, so the last index is included.
  for (int n = 1; n <= game::OBSTACLE_COUNT; ++n)
    obstacles += scene->spawner().obstacles().slot(n).alive ? 1 : 0;
  for (int n = 1; n <= game::PICKUP_COUNT; ++n)
    pickups += scene->spawner().pickups().slot(n).alive ? 1 : 0;
  if (obstacles > 9 || pickups > 15)
    fail(std::to_string(obstacles) + " obstacles and " + std::to_string(pickups) + " pick-ups");

  const game::GameStats& r = state.gameStats;
  // A bounce may go unrated, so the ratings may add up to less than the bounces: 3 + 2 + 1 + 1
  // passes with 8 bounces and fails with 6.
  if (r.bouncesPerfect + r.bouncesGood + r.bouncesEarly + r.bouncesLate > r.bounces)
    fail("more rated kicks than bounces");

  // A run starts when the loop comes on with the ball held still; leaving the runner's scene
  // abandons it.
  const Json& gd = game::commonData().gameData;
  if (app_.service<eng::SceneManager>().currentSceneName() != "game") runActive_ = false;
  if (loopRegistered_ && s.isStaticBall && !runActive_ && gd.is_object()) {
    runActive_ = true;
    // Taken before the settlement raises the count, so 0 here marks the record's first run.
    runStartGames_ = count(gd, "gamesCount");
    ultraSeen_ = false;
  }
  // Latched for the whole run, so the settlement still knows of ultra mode if it has ended by
  // then. It stands after the reset above so that a run's first frame counts too.
  if (s.isUltraMode) ultraSeen_ = true;
  if (runActive_) runSeen_ = true;
}

void SoakChecks::recordChecks(const ScreenView& view) {
  const Json& gd = game::commonData().gameData;
  if (!gd.is_object()) return;
  const double games = count(gd, "gamesCount");
  const double coins = count(gd, "coins");
  // Held plus spent does not move on a purchase: paying 30 out of 100 leaves 70 + 30. A fall
  // therefore means coins were lost, and a rise means something paid.
  const double earnedCoins = coins + count(gd, "usedcoins");
  const double earnedGems = count(gd, "gems") + count(gd, "usedgems");
  const double high = count(gd, "highScore");
  // A changed games count is the sign of a settlement, unless a load has just replaced the record.
  const bool settled = !rebase_ && games != games_;
  if (rebase_) {
    rebase_ = false;
    bestScore_ = high;
  } else {
    if (settled) {
      if (games != games_ + 1)
        fail("gamesCount went from " + std::to_string(games_) + " to " + std::to_string(games));
      game::GameScene* scene = game::gameScene(app_);
      const int runCoins = scene ? scene->runState().gameStats.coins : 0;
      // This compares the coins held, not the earned sum: going from 120 to 137 needs a run that
      // won 17.
      if (coins - coins_ != runCoins)
        fail("the settlement banked " + std::to_string(coins - coins_) +
             " coins for a run that won " + std::to_string(runCoins));
      // The settlement's only gems are the 25 of a new high score.
      const double gems = earnedGems - earnedGems_;
      // high_ still holds the last frame's value here, as it is only updated at the end of this
      // method.
      const bool record = high > high_;
      if (gems != 0 && !(gems == 25 && record))
        fail("the settlement paid " + std::to_string(gems) + " gems");
      settlementChecks(gd);
    } else if (earnedCoins < earnedCoins_) {
      fail("coins + usedcoins fell from " + std::to_string(earnedCoins_) + " to " +
           std::to_string(earnedCoins));
    } else if (earnedCoins > earnedCoins_ && (view.has("ballon") || view.has("gameBallPicture")) &&
               !view.has("gamePauseScreen") && !view.has("menuPlay")) {
      // Outside the settlement only the pause screen's exit, the daily reward, the album's
      // rewards and prize balls pay coins; none of them is on the run's screen.
      fail("coins + usedcoins grew by " + std::to_string(earnedCoins - earnedCoins_) +
           " during a run");
    }
    if (earnedGems < earnedGems_)
      fail("gems + usedgems fell from " + std::to_string(earnedGems_) + " to " +
           std::to_string(earnedGems));
  }
  // Stored after all the comparisons above, which need the previous frame's values.
  games_ = games;
  high_ = high;
  coins_ = coins;
  earnedCoins_ = earnedCoins;
  earnedGems_ = earnedGems;
  // This pass walks every card and owned item, so it runs on each 30th frame and at settlements; a
  // bad key may be reported up to 29 frames after it appears.
  if (app_.frameNumber() % 30 == 0 || settled) catalogChecks(gd);
}

void SoakChecks::settlementChecks(const Json& gd) {
  ++settled_;
  game::GameScene* scene = game::gameScene(app_);
  if (!scene) return fail("a settlement without a runner scene");
  const game::GameStats& r = scene->runState().gameStats;
  ratings_[0] += r.bouncesPerfect;
  ratings_[1] += r.bouncesGood;
  ratings_[2] += r.bouncesEarly;
  ratings_[3] += r.bouncesLate;
  if (r.finishReason) {
    // An absent reason is accepted only when the run was seen starting, began with a games count
    // of 0 and met ultra mode.
    if (!kFinishReasons.count(*r.finishReason))
      fail("unknown finish reason \"" + *r.finishReason + "\"");
  } else if (!(runActive_ && runStartGames_ == 0 && ultraSeen_)) {
    fail("a settled run without a finish reason (not the first run's ultra end)");
  }
  if (game::getNewUnlockedChalenges().size() > 1)
    fail("more than one challenge completed in one run");
  // Cleared only after the finish reason test has read it; the next held ball can then start a new
  // run.
  runActive_ = false;
  // With a loaded high score of 40, runs of 35 and 52 must leave the record at 40 and then 52.
  bestScore_ = std::max(bestScore_, r.gameScore);
  if (count(gd, "highScore") != bestScore_)
    fail("highScore " + std::to_string(count(gd, "highScore")) + " is not the best score " +
         std::to_string(bestScore_));
  const double bounces = count(gd, "bounces");
  if (count(gd, "bouncesPerfect") + count(gd, "bouncesGood") + count(gd, "bouncesEarly") +
          count(gd, "bouncesLate") >
      bounces)
    fail("the record's rated kicks exceed its bounces");
}

void SoakChecks::catalogChecks(const Json& gd) {
  for (const char* key : {"coins", "gems", "usedcoins", "usedgems", "packs", "usedpacks",
                          "commonPacks", "rarePacks", "epicPacks", "doubleCards"}) {
    if (count(gd, key) < 0) fail(std::string(key) + " below 0");
  }
  auto cards = gd.find("cards");
  const std::size_t cardCount = cards != gd.end() && cards->is_object() ? cards->size() : 0;
  // The total is compared only if the record has one; cards that are absent or not an object count
  // as 0.
  if (gd.contains("totalCards") && count(gd, "totalCards") != static_cast<double>(cardCount))
    fail("totalCards " + std::to_string(count(gd, "totalCards")) + " but " +
         std::to_string(cardCount) + " cards");
  if (cards != gd.end() && cards->is_object()) {
    for (const auto& [key, value] : cards->items()) {
      // Accepts temp1 to temp180 without leading zeros: temp7 passes, temp007 and temp181 do not.
      // The length and digit tests must stay ahead of std::stoi, which throws on text that is no
      // number or is too large.
      const bool album = key.rfind("temp", 0) == 0 && key.size() > 4 && key.size() <= 7 &&
                         key.find_first_not_of("0123456789", 4) == std::string::npos &&
                         std::stoi(key.substr(4)) >= 1 && std::stoi(key.substr(4)) <= 180 &&
                         key[4] != '0';
      if (!album) fail("card key \"" + key + "\" is not one of the album's");
    }
  }
  const game::CommonData& hub = game::commonData();
  if (!hub.catalog || !hub.shopItems.is_object()) return;
  for (const auto& [id, owned] : hub.shopItems.items()) {
    // The stored value is not looked at, so an id marked as not owned must be in the catalog too.
    if (!hub.catalog->findById(id)) fail("owned id \"" + id + "\" is not in the catalog");
  }
  for (const std::string* id : {&hub.selectedSkin, &hub.selectedBall, &hub.selectedField}) {
    if (id->empty()) continue;
    if (!hub.catalog->findById(*id)) fail("equipped id \"" + *id + "\" is not in the catalog");
    // Being listed is not enough: the value must be true, and a missing id reads as false.
    if (hub.shopItems.value(*id, false) != true) fail("equipped id \"" + *id + "\" is not owned");
  }
}

SoakChecks::FileMark SoakChecks::markOf(const char* name) const {
  const auto file = app_.documentsDir() / name;
  // The error_code overloads report trouble without throwing. A missing file keeps the default
  // time and size, so two marks of an absent file are equal.
  std::error_code ec;
  FileMark now;
  now.exists = std::filesystem::exists(file, ec);
  if (now.exists) {
    now.time = std::filesystem::last_write_time(file, ec);
    now.size = std::filesystem::file_size(file, ec);
  }
  return now;
}

void SoakChecks::saveChecks(const BotSignals& bot) {
  // A file whose write time or size moved has been saved this frame: it decrypts to the record
  // in memory.
  const auto check = [this](const char* name, FileMark& mark, const Json& memory) -> bool {
    const FileMark now = markOf(name);
    const bool changed =
        now.exists != mark.exists || now.time != mark.time || now.size != mark.size;
    // Moved on before the file is read, so each save is checked once, even when it fails.
    mark = now;
    // A file that vanished counts as changed but leaves nothing to decode.
    if (!changed || !now.exists) return changed;
    std::ifstream in(app_.documentsDir() / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Memory is compared as it stands at the end of the frame, so a record changed again after its
    // save in the same frame fails as well.
    auto record = app_.service<game::RecordStore>().decodeRecord(bytes);
    if (!record) {
      fail(std::string(name) + " does not decrypt after its save");
    } else if (*record != memory) {
      // Where the two differ, the first key that does.
      std::string key = "(type)";
      if (record->is_object() && memory.is_object()) {
        // Keys in memory are tried first, for a missing or different value; the loop below then
        // finds a key that only the file has. If either side is not an object, the key stays
        // "(type)".
        for (const auto& [k, v] : memory.items()) {
          if (!record->contains(k) || (*record)[k] != v) {
            key = k;
            break;
          }
        }
        for (const auto& [k, v] : record->items()) {
          if (key == "(type)" && !memory.contains(k)) key = k;
        }
      }
      const auto valueIn = [&key](const Json& r) {
        return r.is_object() && r.contains(key) ? r[key].dump() : std::string("nothing");
      };
      fail(std::string(name) + " holds another record than memory after its save: \"" + key +
           "\" is " + valueIn(*record) + " in the file, " + valueIn(memory) + " in memory");
    }
    return changed;
  };
  const game::CommonData& hub = game::commonData();
  if (hub.gameData.is_object()) check(game::GAME_DATA_FILE, gameFile_, hub.gameData);
  // The check must come first in this condition: it refreshes shopFile_, whose exists flag is read
  // next.
  if (hub.shopItems.is_object() && check(game::SHOP_FILE, shopFile_, hub.shopItems) &&
      shopFile_.exists && !shopFileAtStart_ && !bot.boughtClaimedOrEquipped)
    fail("shopPro.dat written before any purchase, claim or Use");
}

void SoakChecks::leakChecks(const ScreenView& view, const BotSignals& bot) {
  // A return to the menu from another scene is counted 8 s later, when the untagged timers of
  // the screens left behind (the shop's notice, the refreshes, the actors', a continue offer's
  // 5 s countdown left running) have run out, and while the player has not touched anything
  // since.
  auto& scenes = app_.service<eng::SceneManager>();
  const std::string& current = scenes.currentSceneName();
  if (current != lastScene_) {
    // An empty last scene means start-up, which is no return and is not counted.
    if (current == "menu" && !lastScene_.empty())
      menuSince_ = app_.frameNumber();
    else
      menuSince_ = -1;
    lastScene_ = current;
  }
  // Equality makes this one look per return: a menu reached at frame 1000 is examined at frame
  // 1240 only. If the bot is not resting then, or an overlay is open, that return is skipped.
  if (menuSince_ < 0 || app_.frameNumber() - menuSince_ != kSettleFrames) return;
  if (!bot.restingOnMenu || !scenes.overlayName().empty()) return;
  // The figures are those of the first return that had the same scenes made, a run already
  // started (the runner's speech bubble steps from then on) and the same objects shown (the
  // menu's hint hand comes and goes with the player's progress).
  std::set<std::string> made;
  for (const char* name : kScenes) {
    if (scenes.getScene(name)) made.insert(name);
  }
  if (runSeen_) made.insert("(a run has started)");
  // The prefix keeps an object's name from being taken for a scene's in the same set.
  for (const auto& [name, object] : view.shown) made.insert("shown " + name);
  const Counts now{.timers = app_.service<eng::Timers>().size(),
                   .transitions = app_.service<eng::Transitions>().size(),
                   .listeners = app_.frameListenerCount(),
                   .objects = view.objects};
  // An existing baseline is left as it was, so later returns are measured against the first and a
  // slow growth cannot move it.
  auto [first, isFirst] = baselines_.try_emplace(made, now);
  if (isFirst) return;
  ++leakSamples_;
  // The match is exact, so fewer timers or objects than at the first return fail too.
  if (now == first->second) return;
  const Counts& was = first->second;
  std::ostringstream what;
  what << "back on the menu with " << now.timers << " timers, " << now.transitions
       << " transitions, " << now.listeners << " frame listeners and " << now.objects
       << " display objects; the first such return had " << was.timers << ", " << was.transitions
       << ", " << was.listeners << " and " << was.objects;
  fail(what.str());
}

}  // namespace soak
