// Every figure of the cast against the files it reads: the skins, animations and pictures its
// verbs reach are all there, and a rig that lacks an animation is reported, never a crash.
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "actors/ars.h"
#include "actors/ballPack.h"
#include "actors/bird.h"
#include "actors/boosterMsg.h"
#include "actors/bubble.h"
#include "actors/cardPack.h"
#include "actors/chaser.h"
#include "actors/coach.h"
#include "actors/coin.h"
#include "actors/comments.h"
#include "actors/continueGame.h"
#include "actors/goal.h"
#include "actors/hand.h"
#include "actors/promotion.h"
#include "actors/reward.h"
#include "actors/watchAd.h"
#include "actors/watchAdContinue.h"
#include "engine/app/assets.h"
#include "tests/actors/cast/cast_support.h"
#include "tests/support/test_app.h"

namespace {

using cast_test::CastTest;

class CastAssetsTest : public CastTest {
 protected:
  CastAssetsTest() { eng::clearMissingAssets(); }
  // Runs the frames of the next given seconds, so every attachment shown meanwhile is drawn.
  void play(double seconds) { until(app->now() + seconds * 1000); }
  // A draw that goes round 1, 2, ... n.
  static game::RandomDraw roundRobin() {
    return [n = 0](std::int64_t top) mutable { return n++ % top + 1; };
  }
};

// Each verb is played to its end, with every skin, letter, kind and entry the figure has.
TEST_F(CastAssetsTest, EveryVerbFindsItsAnimationsSkinsAndPictures) {
  game::Chaser& referee = game::Chaser::get(app.app());
  referee.init();
  for (const std::function<void()>& verb : std::initializer_list<std::function<void()>>{
           [&] { referee.walk(); }, [&] { referee.stand(); }, [&] { referee.catchHero(); }}) {
    verb();
    play(1);
  }
  referee.pause();
  game::Coach& coach = game::Coach::get(app.app());
  coach.init();
  play(1);
  coach.stand();
  play(1);
  coach.pause();

  game::Bubble bubble;
  bubble.init();
  for (auto verb : {&game::Bubble::good, &game::Bubble::bad}) {
    (bubble.*verb)();
    play(1.5);
  }
  bubble.pause();

  for (int kind = 1; kind <= 5; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    game::Ars kid(kind, roundRobin());
    // The kid's loader reads its own animation only.
    ASSERT_EQ(kid.skeletonData().animations.size(), 1u);
    EXPECT_EQ(kid.skeletonData().animations[0].name, game::kidTypes[kind - 1].animation);
    for (int draw = 1; draw <= 5; ++draw) {
      kid.init();
      play(0.2);
      kid.fail();
      play(0.2);
    }
    kid.pause();
  }

  game::Bird bird;
  bird.init();
  game::GoalActor goal;
  goal.init();
  play(1);
  goal.goal();
  play(1.3);
  bird.pause();
  goal.pause();

  for (const char* letter : {"", "Z", "U", "N", "O", "Fireball"}) {
    SCOPED_TRACE(letter);
    game::Coin coin(*letter ? std::optional<std::string>(letter) : std::nullopt);
    coin.init();
    play(1.2);
    coin.collect();
    play(0.6);
  }

  game::Comments comments(roundRobin());
  for (int entry = 1; entry <= 6; ++entry) {
    comments.showReward();
    play(1.6);
  }
  play(comments.resume() + 0.1);

  for (int type = 1; type <= 3; ++type) {
    game::Reward burst(type);
    burst.init();
    play(1.7);
  }

  game::BoosterMsg msg;
  msg.init();
  play(1);
  msg.pause();
  game::ContinueGame countdown(0.3);
  countdown.init();
  play(countdown.count() / 1000 + 0.1);
  countdown.pause();
  game::Hand hand;
  hand.init();
  hand.tapRight();
  play(1);
  hand.pause();
  game::CardPack pack;
  pack.init();
  for (const char* type : {"common", "rare", "epic"}) {
    pack.open(type);
    play(2.7);
  }
  pack.pause();
  game::BallPack balls;
  balls.init();
  play(2);
  for (auto verb : {&game::BallPack::drop, &game::BallPack::openSpecial}) {
    (balls.*verb)();
    play(2);
  }
  balls.pause();
  game::Promotion wings;
  wings.init();
  play(1.2);
  wings.pause();
  game::WatchAd ad(0.5);
  ad.init();
  for (auto verb : {&game::WatchAd::open, &game::WatchAd::openSpecial, &game::WatchAd::drop}) {
    (ad.*verb)();
    play(2);
  }
  ad.pause();
  game::WatchAdContinue adContinue(0.5);
  adContinue.init();
  adContinue.open();
  play(0.5);
  adContinue.idel();
  play(1);
  adContinue.pause();

  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(eng::missingAssets().empty()) << eng::missingAssets().front();
}

// A rig that lacks an animation a verb plays: the fault is reported on the error channel, the
// animation counts as 0 s long, and the verb's timed steps follow at once.
class MissingAnimationTest : public CastAssetsTest {
 protected:
  testing_support::TempDir overrides;
  std::vector<std::filesystem::path> roots = eng::assetRoots();

  MissingAnimationTest() {
    std::vector<std::filesystem::path> withOverrides{overrides.path()};
    withOverrides.insert(withOverrides.end(), roots.begin(), roots.end());
    eng::setAssetRoots(std::move(withOverrides));
  }
  ~MissingAnimationTest() override { eng::setAssetRoots(roots); }

  // Puts a copy of the rig without the animation ahead of the real one.
  void withoutAnimation(const std::string& rig, const std::string& animation) {
    auto real = eng::findAsset(rig);
    ASSERT_TRUE(real.has_value()) << rig;
    std::ifstream in(*real);
    nlohmann::json data = nlohmann::json::parse(in);
    ASSERT_EQ(data["animations"].erase(animation), 1u);
    std::filesystem::path copy = overrides.path() / rig;
    std::filesystem::create_directories(copy.parent_path());
    std::ofstream(copy) << data.dump();
  }
  bool reported(const std::string& animation) const {
    for (const std::string& e : errors) {
      if (e.find(animation) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(MissingAnimationTest, CollectWithoutItsAnimationFreezesAtOnce) {
  withoutAnimation("Coin.json", "Collect");
  game::Coin coin;
  coin.init();
  frames(1);
  EXPECT_DOUBLE_EQ(coin.duration("Collect"), 0);
  coin.collect();
  EXPECT_TRUE(reported("Collect"));
  frames(2);
  EXPECT_FALSE(coin.isRunning());
}

TEST_F(MissingAnimationTest, CountdownsWithoutTheirAnimationLastNothing) {
  withoutAnimation("Comments/comments.json", "Resume");
  withoutAnimation("BG/ContinueScreen.json", "CountDown");
  game::Comments comments;
  game::ContinueGame countdown(0.3);
  countdown.init();
  EXPECT_EQ(countdown.count(), 0);
  EXPECT_TRUE(reported("CountDown"));
  EXPECT_EQ(comments.resume(), 0);
  EXPECT_TRUE(reported("Resume"));
  frames(2);
  EXPECT_FALSE(comments.isRunning());
  EXPECT_EQ(comments.group().alpha(), 0);
}

}  // namespace
