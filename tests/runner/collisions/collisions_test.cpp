// The contact dispatch, the screen edges, the end of a run and the hand-off, without a scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/collisions.h"
#include "runner/game_config.h"
#include "runner/obstacle_pool.h"
#include "tests/runner/run_state/run_fixture.h"

namespace {

using game::Contact;
using game::ContactSide;
using nlohmann::json;

// Adds a player record to the recording hooks and logs achievement marks as "mark:" entries in the
// same call list, which reportsAfter later filters.
class Hooks : public run_test::RecordingHooks {
 public:
  json record = {{"gamesCount", 12}, {"jumps", 10}};
  nlohmann::json* gameData() override { return &record; }
  void achivmentAlert(const std::string& name) override { calls.push_back("mark:" + name); }
};

// Records what the collision rules ask of the scene. Verbs and sounds go to separate lists, so
// outcome() can compare the rule that fired without the sounds around it.
struct View : game::CollisionView {
  std::vector<std::string> verbs;
  std::vector<std::pair<std::string, double>> sounds;
  std::vector<game::GameStats> handedOff;
  // Answers isGameCurrent; set to false, the run must end without a hand-off.
  bool current = true;
  int scoreboardHidden = 0;
  int helps = 0;

  void legContact(bool isJumpLeg) override { verbs.push_back(isJumpLeg ? "jumpLeg" : "kick"); }
  void handleCoin(int slot) override { verbs.push_back("coin" + std::to_string(slot)); }
  void handleGoal() override { verbs.push_back("goal"); }
  void groundBounceLook() override { verbs.push_back("bounce"); }
  // The 0 fills the speed half of the pair, which carries a real value for the ground hit alone.
  void playSound(game::RunSound sound) override { sounds.emplace_back(game::soundFile(sound), 0); }
  // The ground hit with the ball's fall speed it was handed.
  void playGroundHit(double ballVy) override {
    sounds.emplace_back("sounds/BallHitGround.mp3", ballVy);
  }
  void playFallVoice() override { sounds.emplace_back("fall voice", 0); }
  void jumpOverHelp() override { ++helps; }
  void heroFall() override { verbs.push_back("fall"); }
  void heroGameOver() override { verbs.push_back("gameOver"); }
  void heroCaught() override { verbs.push_back("caught"); }
  void refereeCatch() override { verbs.push_back("catch"); }
  void markDead(int slot) override { verbs.push_back("dead" + std::to_string(slot)); }
  void endShot() override { verbs.push_back("endShot"); }
  bool isGameCurrent() override { return current; }
  void hideScoreboard() override { ++scoreboardHidden; }
  void handOff(const game::GameStats& stats, std::uint64_t) override { handedOff.push_back(stats); }
  bool heard(const std::string& file) const {
    for (const auto& s : sounds) {
      if (s.first == file) return true;
    }
    return false;
  }
};

// These builders describe the contact sides. The ball and the jump leg carry flags, while body()
// sets just a name and slot, so body("leg") counts as a kicking leg and jumpLeg() does not.
ContactSide ball() {
  return {.name = "ballon", .isBall = true};
}
ContactSide hero() {
  return {.name = "monster"};
}
ContactSide jumpLeg() {
  return {.name = "leg", .isJumpLeg = true};
}
ContactSide body(const char* name, int slot = 0) {
  return {.name = name, .slot = slot};
}

// A run started and released, with its collision rules.
struct CollideFixture : run_test::RunFixture {
  explicit CollideFixture(double screenWidth = 480) : run_test::RunFixture(screenWidth) {
    restart();
    release();
  }
  // A run start through the lifecycle the rules stop.
  void restart() { runLife.restartGame(inputs(&rec.record, 9, 5, "Castle")); }
  // From here on the order matters: the world and lifecycle refer to the hooks, and the rules
  // refer to the lifecycle and the view. The constructor body, which starts the run, executes
  // after all of them exist.
  Hooks rec;
  game::World runWorld{state, context, rec};
  game::RunLifecycle runLife{state, runWorld, context, rec};
  View view;
  game::Collisions collisions{state, runLife, context, rec, view};
  void hit(ContactSide a, ContactSide b, double vy = 0) {
    collisions.onCollision(Contact{.a = std::move(a), .b = std::move(b), .ballVy = vy});
    // Runs what the contact scheduled with no delay, so the outcome can be read at once. Tests
    // that need two contacts in one frame call onCollision directly instead.
    advance(0);
  }
  // Joins the verbs with commas and adds the finish reason after a bar, such as
  // "catch,caught|catchedBYVelka". A run still going has no bar.
  std::string outcome() const {
    std::string out;
    for (const auto& v : view.verbs) out += (out.empty() ? "" : ",") + v;
    if (state.gameStats.finishReason) out += "|" + *state.gameStats.finishReason;
    return out;
  }
};

// The order is the column order of Row::expected, which is indexed with the mode; a new mode needs
// a new column at the same place.
enum Mode { Active, Ending, Ultra, Shot, Panel };

// Sets the four flags together so that the modes exclude one another. Ultra, shot and panel all
// leave the run active, so an empty result there does not come from a stopped run.
void enter(CollideFixture& f, Mode mode) {
  game::GameStatus& s = f.state.gameStatus;
  s.isGameActive = mode != Ending;
  s.isUltraMode = mode == Ultra;
  s.isUltraKick = mode == Shot;
  s.isConfirmationRequired = mode == Panel;
}

TEST(ContactDispatch, EachRuleInEachModeFirstMatchWins) {
  struct Row {
    ContactSide a, b;
    std::vector<std::string> expected;  // active, ending, ultra, shot, panel
  };
  // The cone goes with CAN_INDEX, expected as slot 6, and the trash with CONE_INDEX, expected as
  // slot 7. The index names run opposite to the body names, and the finish reason follows the body
  // name.
  const std::string cone = "fall|fallByCone", bot = "fall|fallByBot", can = "fall|fallByCan";
  const std::string caught = "catch|catchedBYVelka";  // the pose comes 300 ms later
  // Read the first row as: the ball on the cone ends an active run, does nothing while the run
  // ends, in ultra mode or under a panel, and knocks out slot 6 during a shot. The hero on the
  // same cone in a shot does nothing. Defender slots 2 and 5 report hitSmallKid, slot 4
  // hitTwoKids.
  const std::vector<Row> rows = {
      {ball(), body("cone", game::CAN_INDEX), {cone, "", "", "dead6", ""}},
      {hero(), body("cone", game::CAN_INDEX), {cone, "", "", "", ""}},
      {body("trash", game::CONE_INDEX), ball(), {can, "", "", "dead7", ""}},
      {hero(), body("trash", game::CONE_INDEX), {can, "", "", "", ""}},
      {ball(), body("bird", game::BIRD_INDEX), {bot, "", "", "dead8", ""}},
      {body("bird", game::BIRD_INDEX), hero(), {bot, "", "", "", ""}},
      {ball(), body("defender", 2), {"gameOver|hitSmallKid", "", "", "dead2", ""}},
      {ball(), body("defender", 5), {"gameOver|hitSmallKid", "", "", "dead5", ""}},
      {body("defender", 4), ball(), {"gameOver|hitTwoKids", "", "", "dead4", ""}},
      {ball(), body("chaser"), {caught, "", caught, caught, ""}},
      {hero(), body("chaser"), {caught, "", caught, caught, ""}},
      {ball(), body("gameOver"), {"bounce", "", "bounce", "bounce", ""}},
      {ball(), body("coin", 7), {"coin7", "coin7", "coin7", "coin7", ""}},
      {ball(), body("net"), {"goal", "", "goal", "goal", ""}},
      {ball(), body("goal"), {"", "", "", "", ""}},
      {ball(), hero(), {"", "", "", "", ""}},
      {jumpLeg(), body("bird", game::BIRD_INDEX), {"jumpLeg", "jumpLeg", "jumpLeg", "jumpLeg", ""}},
      {body("chaser"), jumpLeg(), {"jumpLeg", "jumpLeg", "jumpLeg", "jumpLeg", ""}},
      {body("leg"), ball(), {"kick", "kick", "kick", "kick", ""}},
      // The first rule either body names decides.
      {body("fire"), body("leg"), {"", "", "", "", ""}},
      {body("leg"), body("coin", 6), {"kick", "kick", "kick", "kick", ""}},
      {body("coin", 6), body("cone", game::CAN_INDEX), {"coin6", "coin6", "coin6", "coin6", ""}},
      {body("chaser"), body("cone", game::CAN_INDEX), {cone, "", "", "", ""}},
      {body("chaser"), body("defender", 2), {"gameOver|hitSmallKid", "", "", "dead2", ""}},
      {body("gameOver"), body("cone", game::CAN_INDEX), {"bounce", "", "bounce", "bounce", ""}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (const Mode mode : {Active, Ending, Ultra, Shot, Panel}) {
      // A fresh fixture for each cell, since an ending leaves the run stopped and a finish reason
      // set.
      CollideFixture f;
      enter(f, mode);
      f.hit(rows[i].a, rows[i].b);
      EXPECT_EQ(f.outcome(), rows[i].expected[mode]) << "row " << i << " mode " << mode;
    }
  }
}

TEST(ContactDispatch, OnlyBeginningsCount) {
  CollideFixture f;
  f.collisions.onCollision(Contact{.began = false, .a = ball(), .b = body("chaser")});
  // Longer than the longest stop delay, 2000 ms for the chaser, so an ending scheduled by mistake
  // would show up.
  f.advance(3000);
  EXPECT_EQ(f.outcome(), "");
  EXPECT_TRUE(f.state.gameStatus.isGameActive);
}

TEST(ContactDispatch, TheNetScoresOnceUntilTheNextGoalIsPlaced) {
  CollideFixture f;
  f.hit(ball(), body("net"));
  f.hit(ball(), body("net"));
  EXPECT_EQ(f.outcome(), "goal");
  // This flag is the latch: while it is set the net is ignored, and clearing it here stands for
  // placing the next goal. The sides are swapped in the next hit to show that their order does not
  // matter.
  f.state.ob.isGoalScored = false;
  f.hit(body("net"), ball());
  EXPECT_EQ(f.outcome(), "goal,goal");
}

TEST(GroundBounce, ClearsTheSpreeSlowsAndSoundsByTheFallSpeed) {
  struct Case {
    double vy;
  };
  // Rising and resting balls are included, since the rules must hand the speed on unchanged and
  // leave any limit to the audio.
  for (const Case c : {Case{100}, Case{0}, Case{-50}, Case{399}}) {
    CollideFixture f;
    game::GameStatus& s = f.state.gameStatus;
    s.speed = 9;
    s.kicksMulti = 3;
    s.sreeCount = 5;
    f.state.ob.consecutivePerfects = 4;
    f.hit(ball(), body("gameOver"), c.vy);
    // A third of the share of top speed is lost. For a MAX_SPEED of 10.0, speed 9 loses 0.3 and
    // becomes 8.7. The value is read here because a run start can change MAX_SPEED.
    EXPECT_DOUBLE_EQ(s.speed, 9 - 9 / game::MAX_SPEED / 3) << c.vy;
    EXPECT_EQ(s.kicksMulti, 0);
    EXPECT_EQ(s.sreeCount, 0);
    EXPECT_EQ(f.state.ob.consecutivePerfects, 0);
    ASSERT_EQ(f.view.sounds.size(), 1u);
    EXPECT_EQ(f.view.sounds[0].first, "sounds/BallHitGround.mp3");
    EXPECT_DOUBLE_EQ(f.view.sounds[0].second, c.vy);  // the audio fades it in by it
    EXPECT_TRUE(s.isGameActive);
  }
}

// The run turns inactive at the contact, but the hand-off waits for the delay. Stepping to one
// millisecond short and then over it pins the delay exactly.
TEST(EndOfRun, EachEndingStopsAfterItsDelayAndHandsTheRecordOn) {
  struct Case {
    ContactSide a, b;
    double delay;
    const char* reason;
    const char* sound;
  };
  const std::vector<Case> cases = {
      {ball(), body("cone", game::CAN_INDEX), 1000, "fallByCone", "trafficConeHit.mp3"},
      {hero(), body("bird", game::BIRD_INDEX), 1000, "fallByBot", "trafficConeHit.mp3"},
      {ball(), body("trash", game::CONE_INDEX), 1000, "fallByCan", "Bucket Hit.mp3"},
      {ball(), body("defender", 1), 1000, "hitSmallKid", "sounds/GameOverSFX.mp3"},
      {ball(), body("defender", 4), 1000, "hitTwoKids", "sounds/GameOverSFX.mp3"},
      {hero(), body("chaser"), 2000, "catchedBYVelka", nullptr},
  };
  for (const Case& c : cases) {
    CollideFixture f;
    // The half point shows that the score is handed on as a whole number, 1234, cut and not
    // rounded up.
    f.state.gameStatus.newScore = 1234.5;
    f.state.ob.score = 33;
    f.hit(c.a, c.b);
    EXPECT_FALSE(f.state.gameStatus.isGameActive) << c.reason;
    f.advance(c.delay - 1);
    EXPECT_TRUE(f.view.handedOff.empty()) << c.reason;
    if (c.sound) {
      EXPECT_TRUE(f.view.heard(c.sound)) << c.reason;
    }
    // Raised from 33 after the hit; the hand-off must report 35, so metres are read at the stop
    // and not at the contact.
    f.state.ob.score = 35;  // the metres of the delay count
    f.advance(1);
    ASSERT_EQ(f.view.handedOff.size(), 1u) << c.reason;
    EXPECT_EQ(f.view.handedOff[0].finishReason, c.reason);
    EXPECT_EQ(f.view.handedOff[0].meters, 35);
    EXPECT_EQ(f.view.handedOff[0].gameScore, 1234);
    EXPECT_TRUE(f.rec.saw("stopElements")) << c.reason;
    EXPECT_EQ(f.view.scoreboardHidden, 1);
  }
}

TEST(EndOfRun, TheKidsSoundAndTheCaughtPoseComeOnTime) {
  CollideFixture kid;
  kid.hit(ball(), body("defender", 2));
  // The sound is due 150 ms after the hit, so 149 must still be silent.
  kid.advance(149);
  EXPECT_FALSE(kid.view.heard("sounds/GameOverSFX.mp3"));
  kid.advance(1);
  EXPECT_TRUE(kid.view.heard("sounds/GameOverSFX.mp3"));
  CollideFixture caught;
  caught.hit(ball(), body("chaser"));
  // The catch and the finish reason come at once, while the caught pose waits for 300 ms.
  caught.advance(299);
  EXPECT_EQ(caught.outcome(), "catch|catchedBYVelka");
  caught.advance(1);
  EXPECT_EQ(caught.outcome(), "catch,caught|catchedBYVelka");
}

TEST(EndOfRun, TheFirstEndingOfAFrameWinsAndALaterRunIsNotStopped) {
  CollideFixture f;
  // No time passes between the two contacts, so the second arrives in the same frame. It must
  // neither replace the reason nor schedule a second stop.
  f.collisions.onCollision(Contact{.a = ball(), .b = body("cone", game::CAN_INDEX)});
  f.collisions.onCollision(Contact{.a = hero(), .b = body("chaser")});
  f.advance(3000);
  ASSERT_EQ(f.view.handedOff.size(), 1u);
  EXPECT_EQ(f.view.handedOff[0].finishReason, "fallByCone");

  CollideFixture again;
  again.hit(ball(), body("chaser"));
  // The chaser's stop is still 2000 ms away. It belongs to the run that was caught, so once due it
  // must leave this new run alone.
  again.restart();  // the player left and pressed Play before the stop
  again.advance(3000);
  EXPECT_TRUE(again.view.handedOff.empty());
  EXPECT_TRUE(again.state.gameStatus.isGameActive);
}

TEST(EndOfRun, HardHitsAskGuidanceForTheJumpLessonAndPlayTheFallVoice) {
  struct Case {
    ContactSide a, b;
    int helps;
  };
  const std::vector<Case> cases = {
      {hero(), body("cone", game::CAN_INDEX), 1},
      {ball(), body("bird", game::BIRD_INDEX), 1},
      {hero(), body("trash", game::CONE_INDEX), 1},
      {ball(), body("defender", 2), 0},
      {hero(), body("chaser"), 0},
  };
  // Cone, bird and trash bring both the help and the fall voice; defenders and the chaser bring
  // neither, although they end the run too.
  for (const Case& c : cases) {
    CollideFixture f;
    f.hit(c.a, c.b);
    EXPECT_EQ(f.view.helps, c.helps) << c.b.name;
    EXPECT_EQ(f.view.heard("fall voice"), c.helps == 1) << c.b.name;
  }
}

TEST(ScreenEdges, TheLeftEdgeEndsARunAtOnceTheRightOneOnlyAShot) {
  // The limits are -44 on the left and 568 - 44 = 524 on the right. Both comparisons are strict: a
  // ball exactly on a limit is still in.
  CollideFixture f(568);  // margin 44
  f.collisions.checkCollisions(-44);
  EXPECT_TRUE(f.view.handedOff.empty());
  f.collisions.checkCollisions(524.1);  // the shot ends: no reason, the run goes on
  EXPECT_EQ(f.outcome(), "endShot");
  EXPECT_TRUE(f.state.gameStatus.isGameActive);
  f.collisions.checkCollisions(-44.1);
  // No time is advanced before this check: leaving on the left hands off at once, unlike the
  // delayed endings after a contact.
  ASSERT_EQ(f.view.handedOff.size(), 1u);
  EXPECT_EQ(f.view.handedOff[0].finishReason, "ball out of screen");
  f.collisions.checkCollisions(-100);  // stopped: nothing more
  EXPECT_EQ(f.view.handedOff.size(), 1u);

  CollideFixture shot(568);
  shot.state.gameStatus.isUltraMode = true;
  shot.state.gameStatus.isUltraKick = true;
  shot.collisions.checkCollisions(524);
  EXPECT_EQ(shot.outcome(), "");
  shot.collisions.checkCollisions(524.1);
  EXPECT_EQ(shot.outcome(), "endShot");
  // Ending the shot clears its flag but not the run, so the left edge below still has a run to
  // end.
  EXPECT_FALSE(shot.state.gameStatus.isUltraKick);
  EXPECT_TRUE(shot.state.gameStatus.isGameActive);
  shot.collisions.checkCollisions(-44.1);  // in ultra mode too
  EXPECT_EQ(shot.view.handedOff.size(), 1u);
}

TEST(ScreenEdges, TheGroundFlagIsKeptForTheLanding) {
  CollideFixture f;
  f.state.ob.onGround = false;
  // The copy of onGround into wasOnGround is expected even with the run inactive, when the edge
  // checks have nothing to do.
  f.state.gameStatus.isGameActive = false;
  f.collisions.checkCollisions(240);
  EXPECT_FALSE(f.state.ob.wasOnGround);
}

// Hands off runs of these metres one after another; the reports of the last.
std::vector<std::string> reportsAfter(const std::vector<double>& meters, double totalMeters = 0) {
  CollideFixture f;
  f.rec.record["totalMeters"] = totalMeters;
  for (const double m : meters) {
    f.rec.calls.clear();
    f.state.gameStats.meters = m;
    f.collisions.goToGameOver();
  }
  std::vector<std::string> out;
  for (const auto& call : f.rec.calls) {
    // rfind with position 0 matches at the start of the text only, so this keeps calls that begin
    // with either prefix.
    if (call.rfind("report:", 0) == 0 || call.rfind("mark:", 0) == 0) out.push_back(call);
  }
  return out;
}

TEST(HandOff, StreaksOverThreeRunsAndTheMarathon) {
  using V = std::vector<std::string>;
  // The streak needs three runs in a row at or above a mark, 50 or 100. With 60 first, only the 50
  // streak is complete. A 49 in the middle breaks both and leaves two good runs after it. The
  // marathon needs the total to reach 42195: 42000 + 194 falls one short.
  EXPECT_EQ(reportsAfter({60, 120, 110}), V{"report:topScore350"});
  EXPECT_EQ(reportsAfter({100, 120, 110}),
            (V{"report:topScore350", "report:topScore3100", "mark:LittlePerformer"}));
  EXPECT_EQ(reportsAfter({100, 49, 120, 110}), V{});
  EXPECT_EQ(reportsAfter({120, 110}), V{});
  EXPECT_EQ(reportsAfter({194}, 42000), V{});
  EXPECT_EQ(reportsAfter({195}, 42000), V{"report:marathon"});
}

TEST(HandOff, GoalStreakAndTheCurrentScene) {
  CollideFixture f;
  f.state.gameStatus.goalInARow = 2;
  f.state.gameStats.isGoalScoredInTheGame = true;
  f.collisions.goToGameOver();
  // A run with a goal leaves the count as it was; a run without one, below, resets it to 0.
  EXPECT_EQ(f.state.gameStatus.goalInARow, 2);
  f.state.gameStats.isGoalScoredInTheGame = false;
  f.view.current = false;
  f.collisions.goToGameOver();
  EXPECT_EQ(f.state.gameStatus.goalInARow, 0);
  // The count stays at the first call's: a scene that is no longer current gets no hand-off and no
  // scoreboard change, though the goal streak is still settled.
  EXPECT_EQ(f.view.handedOff.size(), 1u);
  EXPECT_EQ(f.view.scoreboardHidden, 1);
}

}  // namespace
