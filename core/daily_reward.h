// The daily reward popup on the main menu: the week of day cards, the coin counter and Claim.
// It fills the two layers the menu scene makes (a hidden popup group and a full-screen black
// blocker at opacity 0) and runs the check of core/daily_reward_rules.h after every game-record
// load, as one of the hub's record-reloaded listeners.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/timers.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/widget/button.h"

namespace game {

// The menu's two layers for the popup.
struct DailyRewardLayers {
  std::shared_ptr<eng::Group> popup;            // hidden (alpha 0) until a reward is due
  std::shared_ptr<eng::DisplayObject> blocker;  // swallows touches while its alpha is above 0
};

// Starts the reward burst (kind 2) at a content point, drawn on top of `layer` (the group that
// holds the popup, so it is seen above the menu once the popup hides).
using RewardBurstHook = std::function<void(eng::Group& layer, double x, double y)>;

// A per-app service: app.service<DailyRewardPopup>(). The popup's view is built the first time
// it is shown and reused after; a Claim hides it, a later due check shows it again.
class DailyRewardPopup {
 public:
  explicit DailyRewardPopup(eng::App& app);
  // Leaves the hub's record-reloaded listeners.
  ~DailyRewardPopup();
  DailyRewardPopup(const DailyRewardPopup&) = delete;
  DailyRewardPopup& operator=(const DailyRewardPopup&) = delete;

  // Takes the menu's layers; call it when the menu scene is created, before the first load.
  void attach(DailyRewardLayers layers);

  // The check (heard at the end of every game-record load): with a game record in memory, runs the
  // rules at the wall clock's now, sends the day's event and shows the popup when a reward is due.
  // When nothing is due an open popup closes without paying: it was opened for a record that
  // a reload has replaced. Saves nothing.
  void giveDailyReward();

  // Claim's action: pays the streak day of the record in memory once per showing, saves it,
  // counts the counter up and, 300 ms later, starts the burst, plays the coins sound and hides.
  void claim();

  // Where the burst is started; until set, the claim shows none.
  void setBurstHook(RewardBurstHook hook) { burst_ = std::move(hook); }

  // True from a due check until the Claim's hide (or a check that found nothing due).
  bool isShown() const { return shown_; }
  // The streak day the highlighted card stands for (1 to 7), 0 before the first showing.
  int highlightedDay() const { return highlighted_; }
  // The counter's text now.
  std::string counterText() const;

 private:
  struct DayCard {
    std::shared_ptr<eng::DisplayObject> normal;
    std::shared_ptr<eng::DisplayObject> current;
  };

  void build();
  void show(int day);
  void hide();
  void setCounter(double coins);

  eng::App& app_;
  DailyRewardLayers layers_;
  RewardBurstHook burst_;
  eng::Sound coinsSound_;
  bool built_ = false;
  bool shown_ = false;
  bool armed_ = false;  // Claim pays once per showing
  std::uint64_t showing_ = 0;
  int highlighted_ = 0;
  std::array<DayCard, 7> cards_;
  std::shared_ptr<eng::Text> counter_;
  std::shared_ptr<eng::Text> counterShadow_;
  std::shared_ptr<eng::Button> claimButton_;
  eng::TimerId counting_ = 0;
  eng::Subscription recordListener_;  // its check runs at the end of every record load

  friend DailyRewardPopup& installDailyReward(eng::App& app, DailyRewardLayers layers);
};

// Makes the popup on the menu's layers and joins its check to the hub's record-reloaded
// listeners. The menu scene calls it once, at its creation.
DailyRewardPopup& installDailyReward(eng::App& app, DailyRewardLayers layers);

}  // namespace game
