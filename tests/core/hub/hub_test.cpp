// The hub's lifetime rules: installed functions leave with their installer, the record-reloaded
// listeners leave with their subscribers, and every App starts and ends with an empty hub.
#include "core/commonData.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/support/test_app.h"

namespace {

using testing_support::HeadlessApp;

TEST(HubInstalls, AFunctionLeavesWithItsTokenUnlessReplacedSince) {
  HeadlessApp h;
  game::CommonData& hub = game::commonData();
  {
    game::HubToken token = game::installOnHub(&game::CommonData::buttonSound, [] {});
    EXPECT_TRUE(hub.buttonSound);
  }
  EXPECT_FALSE(hub.buttonSound);  // its installer went

  // A later install owns the field: the first installer going takes nothing away.
  int calls = 0;
  std::optional<game::HubToken> first = game::installOnHub(&game::CommonData::buttonSound, [] {});
  game::HubToken second = game::installOnHub(&game::CommonData::buttonSound, [&] { ++calls; });
  first.reset();
  ASSERT_TRUE(hub.buttonSound);
  hub.buttonSound();
  EXPECT_EQ(calls, 1);

  // A moved token still clears the field, once.
  game::HubToken moved = std::move(second);
  second.reset();
  EXPECT_TRUE(hub.buttonSound);
  moved.reset();
  EXPECT_FALSE(hub.buttonSound);
}

TEST(HubInstalls, ATokenFromBeforeAResetLeavesTheNewHubAlone) {
  HeadlessApp h;
  auto old =
      std::make_unique<game::HubToken>(game::installOnHub(&game::CommonData::buttonSound, [] {}));
  game::resetCommonData();
  game::HubToken now = game::installOnHub(&game::CommonData::buttonSound, [] {});
  old.reset();
  EXPECT_TRUE(game::commonData().buttonSound);
}

TEST(HubLifetime, EachAppStartsWithAnEmptyHubAndEmptiesItWhenItGoes) {
  game::HubToken outlives;
  {
    HeadlessApp first;
    game::CommonData& hub = game::commonData();
    hub.gameData = {{"coins", 7}};
    hub.isMute = true;
    hub.selectedSkin = "Kolani";
    outlives = game::installOnHub(&game::CommonData::buttonSound, [] {});
    EXPECT_TRUE(game::commonData().isMute);  // the same App keeps its hub
  }
  // Between apps nothing of the first one is left to call into.
  EXPECT_TRUE(game::commonData().gameData.is_null());
  EXPECT_FALSE(game::commonData().buttonSound);
  EXPECT_FALSE(game::commonData().isMute);

  // Something set with no App yet is forgotten by the next App too.
  game::commonData().isMute = true;
  HeadlessApp second;
  EXPECT_FALSE(game::commonData().isMute);
  EXPECT_TRUE(game::commonData().selectedSkin.empty());
  game::HubToken mine = game::installOnHub(&game::CommonData::buttonSound, [] {});
  outlives.reset();  // the first app's token cannot clear the second app's function
  EXPECT_TRUE(game::commonData().buttonSound);
}

TEST(HubLifetime, RecordReloadedListenersLeaveWithTheirSubscription) {
  HeadlessApp h;
  std::vector<game::RecordLoadPoint> heard;
  auto sub = std::make_unique<eng::Subscription>(game::commonData().recordReloaded.subscribe(
      [&](const game::RecordReloaded& e) { heard.push_back(e.point); }));
  game::commonData().recordReloaded(
      game::RecordReloaded{.point = game::RecordLoadPoint::LevelKnown, .level = 3});
  sub.reset();
  game::commonData().recordReloaded(
      game::RecordReloaded{.point = game::RecordLoadPoint::GameRecordLoaded});
  EXPECT_EQ(heard, std::vector<game::RecordLoadPoint>{game::RecordLoadPoint::LevelKnown});
}

}  // namespace
