/*
 * Exercises the achievement and challenge records through free functions that share one state for
 * the whole process, which is why the fixture resets it around each test. getChalenges builds the
 * game-over list and, as a side effect, puts its open entries on offer. startGameTracking begins a
 * run, in which unlockChallenge accepts a single offered challenge and unlockAchivment marks
 * achievements, posting them if asked. The getNew functions report what the current run unlocked,
 * the getUnlocked ones everything so far. Restoring a saved record adds to both sets without
 * making anything new.
 */
#include "core/achivmentsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "engine/platform/android_games.h"
#include "engine/platform/ios_games.h"
#include "tests/support/idle_games.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

// Games services that only remember the achievement codes posted to them.
class RecordingAndroidGames : public testing_support::IdleAndroidGames {
 public:
  void unlockAchievement(const std::string& id) override { posted.push_back(id); }
  Names posted;
};

// Implements the service interface directly, so the calls these tests have no use for get empty
// bodies.
class RecordingIosGames : public eng::IosGamesService {
 public:
  void init(std::function<void(bool)>) override {}
  void submitScore(const std::string&, std::int64_t) override {}
  void unlockAchievement(const std::string& id) override { posted.push_back(id); }
  void showLeaderboards(const std::string&) override {}
  void showAchievements() override {}
  Names posted;
};

Names namesOf(const std::vector<Challenge>& list) {
  Names out;
  for (const Challenge& challenge : list) out.push_back(challenge.name);
  return out;
}

// Takes its list by value, so the caller's stays as it was. Used where the order of the names is
// not part of what is checked.
Names sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Every test starts from the launch state and leaves it behind for the next one.
class AchivmentsManager : public ::testing::Test {
 protected:
  void SetUp() override { resetAchivmentsManager(); }
  void TearDown() override { resetAchivmentsManager(); }

  // Both services are handed over on either platform, so a post that goes to the wrong one is
  // recorded and can be checked for.
  void postOnAndroid() {
    setAchievementPosting({.isAndroid = true, .androidGames = &android, .iosGames = &ios});
  }
  void postOnIos() {
    setAchievementPosting({.isAndroid = false, .androidGames = &android, .iosGames = &ios});
  }

  // The manager is given plain pointers to these two; gtest runs TearDown before it destroys them.
  RecordingAndroidGames android;
  RecordingIosGames ios;
};

// The sequence matters: a name's index plus one is its order, and tests cut ranges from this list,
// such as the first seventeen or all but the last.
const Names allChallenges = {
    "kick5time",         "reacehedMeters10",  "collectCoin",      "jumpObstecale",
    "reacehedMeters20",  "perfect4",          "reacehedMeters50", "scoreGoal",
    "perfect6",          "reacehedMeters100", "topScore350",      "reacehedMeters150",
    "goldDigger",        "noJump60",          "runFromBully",     "collectSpreeCoins",
    "maxSpeed",          "headerGoal",        "topScore3100",     "hattrick",
    "reacehedMeters200", "reacehedMeters300", "saltaGoal",        "collectSpreeCoins2",
    "fireGoal",          "marathon"};

// The names EveryAchievementHasItsOwnCode unlocks. An achievement missing here is not covered by
// that test, because it looks at unlocked records.
const Names allAchivments = {"Pellorir",
                             "LittleMexican",
                             "LittleFlerk",
                             "BigMexican",
                             "MasterLaSombrero",
                             "LittleBigFlerk",
                             "Tavuni",
                             "BigDribbler",
                             "DribbleMaster",
                             "LittleBigSpender",
                             "YouLittleRunner",
                             "NoSkill",
                             "LittlePerfectSombrero",
                             "LittleGoldDigger",
                             "LittleCoward",
                             "LittlePerfectCollector",
                             "LittleJumper",
                             "LittlePerformer",
                             "LittleMexicanBird",
                             "GOAL",
                             "PackWinner",
                             "MoneyMachine",
                             "LittleBragger"};

// The list holds up to six entries: first the completed challenges with the highest orders, at
// most three, in ascending order, then open ones in ascending order. Of a category with several
// open steps, the lowest is shown. With nothing completed, reacehedMeters20 (order 5) and
// reacehedMeters50 (7) are passed over because reacehedMeters10 (2) is still open, so the sixth
// place goes to scoreGoal (8). With orders 1, 8, 9 and 10 completed, kick5time drops out and three
// places are left for open ones.
TEST_F(AchivmentsManager, GameOverListFollowsTheCompletedChallenges) {
  struct Case {
    const char* label;
    Names completed;
    Names listed;
  };
  // Relies on marathon being the last entry of the table.
  Names allButMarathon(allChallenges.begin(), allChallenges.end() - 1);
  const Case cases[] = {
      {"nothing completed",
       {},
       {"kick5time", "reacehedMeters10", "collectCoin", "jumpObstecale", "perfect4", "scoreGoal"}},
      {"one completed",
       {"collectCoin"},
       {"collectCoin", "kick5time", "reacehedMeters10", "jumpObstecale", "perfect4", "scoreGoal"}},
      {"two completed",
       {"kick5time", "collectCoin"},
       {"kick5time", "collectCoin", "reacehedMeters10", "jumpObstecale", "perfect4", "scoreGoal"}},
      {"the highest orders completed are shown",
       {"reacehedMeters100", "kick5time", "perfect6", "scoreGoal"},
       {"scoreGoal", "perfect6", "reacehedMeters100", "reacehedMeters10", "collectCoin",
        "jumpObstecale"}},
      {"open list runs out",
       allButMarathon,
       {"saltaGoal", "collectSpreeCoins2", "fireGoal", "marathon"}},
      {"all done", allChallenges, {"collectSpreeCoins2", "fireGoal", "marathon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Offers outlive the list that made them, so without this reset one case's offers would fail
    // the next case's check.
    resetAchivmentsManager();
    initChallenges(c.completed);
    const std::vector<Challenge> list = getChalenges();
    EXPECT_EQ(namesOf(list), c.listed);
    // Exactly the listed open ones are now on offer.
    for (const std::string& name : allChallenges) {
      // A completed challenge may be listed, but it is not on offer.
      const bool listedOpen = std::count(c.listed.begin(), c.listed.end(), name) > 0 &&
                              std::count(c.completed.begin(), c.completed.end(), name) == 0;
      EXPECT_EQ(getChallengeByID(name)->isAvailable, listedOpen) << name;
    }
  }
}

TEST_F(AchivmentsManager, ChallengeRecordsCarryTheirTableFields) {
  const auto marathon = getChallengeByID("marathon");
  ASSERT_TRUE(marathon.has_value());
  EXPECT_EQ(marathon->coins, 100);
  EXPECT_EQ(marathon->order, 26);
  EXPECT_EQ(marathon->text, "Run a marthon");
  EXPECT_EQ(marathon->category, ChallengeCategory::None);
  const auto hattrick = getChallengeByID("hattrick");
  ASSERT_TRUE(hattrick.has_value());
  EXPECT_EQ(hattrick->coins, 20);
  EXPECT_EQ(hattrick->category, ChallengeCategory::Streak);
  // An unknown name gives an empty optional.
  EXPECT_FALSE(getChallengeByID("kick6time").has_value());

  // Orders are 1 to 26 in table order, each once.
  for (size_t i = 0; i < allChallenges.size(); ++i) {
    EXPECT_EQ(getChallengeByID(allChallenges[i])->order, static_cast<int>(i) + 1);
  }
}

TEST_F(AchivmentsManager, CategoryAdvancesOneStepAtATime) {
  // Called for its side effect: it puts the first list on offer.
  getChalenges();
  EXPECT_FALSE(getChallengeByID("reacehedMeters20")->isAvailable);
  startGameTracking();
  EXPECT_FALSE(unlockChallenge("reacehedMeters20"));  // the next distance is not listed yet
  ASSERT_TRUE(unlockChallenge("reacehedMeters10"));

  // The completed entry takes the first place and reacehedMeters20 opens, so six places are full
  // at perfect4 (order 6) and scoreGoal (8) drops out.
  EXPECT_EQ(namesOf(getChalenges()), (Names{"reacehedMeters10", "kick5time", "collectCoin",
                                            "jumpObstecale", "reacehedMeters20", "perfect4"}));

  // Further on: the first seventeen done, the goal kinds show only headerGoal until it is done.
  resetAchivmentsManager();
  // Indexes 0 to 16 are orders 1 to 17, so the completed part of the list is orders 15, 16 and 17.
  initChallenges(Names(allChallenges.begin(), allChallenges.begin() + 17));
  EXPECT_EQ(namesOf(getChalenges()), (Names{"runFromBully", "collectSpreeCoins", "maxSpeed",
                                            "headerGoal", "topScore3100", "reacehedMeters200"}));
  EXPECT_FALSE(getChallengeByID("saltaGoal")->isAvailable);
  startGameTracking();
  ASSERT_TRUE(unlockChallenge("headerGoal"));
  // headerGoal (order 18) joins the completed ones, which pushes runFromBully (15) out of the top
  // three, and saltaGoal (23) takes the place left among the open ones.
  EXPECT_EQ(namesOf(getChalenges()), (Names{"collectSpreeCoins", "maxSpeed", "headerGoal",
                                            "topScore3100", "reacehedMeters200", "saltaGoal"}));
}

TEST_F(AchivmentsManager, OneOfferedChallengePerGame) {
  // Before the first game-over list of the launch nothing can be completed.
  startGameTracking();
  // The name is valid and a run is on; what is missing is the offer, which getChalenges makes.
  EXPECT_FALSE(unlockChallenge("kick5time"));
  EXPECT_FALSE(getChallengeByID("kick5time")->isUnlocked);

  getChalenges();
  // A refused name does not use up the run's one unlock, so kick5time still succeeds below.
  EXPECT_FALSE(unlockChallenge("noSuchChallenge"));
  ASSERT_TRUE(unlockChallenge("kick5time"));
  EXPECT_FALSE(unlockChallenge("collectCoin"));  // on offer, but the run has its one
  EXPECT_TRUE(getChallengeByID("kick5time")->isUnlocked);
  EXPECT_FALSE(getChallengeByID("collectCoin")->isUnlocked);
  EXPECT_EQ(namesOf(getNewUnlockedChalenges()), Names{"kick5time"});

  // The next game allows one again, never the same one twice.
  startGameTracking();
  EXPECT_TRUE(getNewUnlockedChalenges().empty());
  EXPECT_FALSE(unlockChallenge("kick5time"));
  // No new list was built for this run: the offer made before the first one still holds, and the
  // refused kick5time did not spend the run's unlock.
  EXPECT_TRUE(unlockChallenge("collectCoin"));
  EXPECT_EQ(namesOf(getNewUnlockedChalenges()), Names{"collectCoin"});
  EXPECT_EQ(sorted(getUnlockedChallenges()), sorted({"kick5time", "collectCoin"}));
}

// Guards against tying unlocks to the latest list: a player may finish a challenge that was
// offered earlier and has since been pushed out.
TEST_F(AchivmentsManager, OfferedChallengeStaysCompletableAfterTheListDropsIt) {
  getChalenges();  // offers scoreGoal among the first six
  // Orders 1 to 3 are now the completed part, and jumpObstecale (4), reacehedMeters20 (5) and
  // perfect4 (6) fill the other three places, so scoreGoal (8) no longer fits.
  initChallenges({"kick5time", "reacehedMeters10", "collectCoin"});
  const Names later = namesOf(getChalenges());
  ASSERT_EQ(std::count(later.begin(), later.end(), "scoreGoal"), 0);
  startGameTracking();
  EXPECT_TRUE(unlockChallenge("scoreGoal"));
}

TEST_F(AchivmentsManager, AchievementsUnlockOnceAndPostOnlyWhenAsked) {
  postOnAndroid();
  startGameTracking();
  EXPECT_TRUE(unlockAchivment("GOAL"));  // marked during a run, posted at game over
  EXPECT_TRUE(android.posted.empty());
  ASSERT_EQ(getNewUnlockedAchivments().size(), 1u);
  EXPECT_EQ(getNewUnlockedAchivments()[0].code, config::achievementGOAL);

  EXPECT_FALSE(unlockAchivment("GOAL"));
  // Asking for a post does not help once the achievement is unlocked: a repeat returns false
  // before anything goes out, so GOAL remains unposted here.
  EXPECT_FALSE(unlockAchivment("GOAL", true));
  EXPECT_FALSE(unlockAchivment("NoSuchAchievement", true));
  EXPECT_TRUE(android.posted.empty());

  EXPECT_TRUE(unlockAchivment("LittleBragger", true));
  // The service receives the platform code, not the achievement's name.
  EXPECT_EQ(android.posted, Names{config::achievementLittleBragger});
  EXPECT_TRUE(ios.posted.empty());

  Names fresh;
  for (const Achievement& achievement : getNewUnlockedAchivments()) {
    EXPECT_TRUE(achievement.isUnlocked);
    fresh.push_back(achievement.name);
  }
  EXPECT_EQ(sorted(fresh), sorted({"GOAL", "LittleBragger"}));

  // A new game forgets what was new, not what is unlocked.
  startGameTracking();
  EXPECT_TRUE(getNewUnlockedAchivments().empty());
  EXPECT_EQ(sorted(getUnlockedAchivments()), sorted({"GOAL", "LittleBragger"}));
}

TEST_F(AchivmentsManager, PostsGoToThePlatformsService) {
  postOnIos();
  ASSERT_TRUE(unlockAchivment("Pellorir", true));
  EXPECT_EQ(ios.posted, Names{config::achievementPellorir});
  EXPECT_TRUE(android.posted.empty());

  // With no target set, an unlock still counts and posting is simply skipped.
  setAchievementPosting({});
  // The return value tells whether the achievement was newly unlocked, not whether it was posted.
  EXPECT_TRUE(unlockAchivment("Tavuni", true));
  postAchivment(getNewUnlockedAchivments().front());
  // The one entry is Pellorir's post from before the target was removed.
  EXPECT_EQ(ios.posted.size(), 1u);
  EXPECT_TRUE(android.posted.empty());
}

// An unknown or repeated name fails the loop at once. The codes go into a set, so one shared by
// two achievements would leave fewer than 23.
TEST_F(AchivmentsManager, EveryAchievementHasItsOwnCode) {
  std::set<std::string> codes;
  for (const std::string& name : allAchivments) ASSERT_TRUE(unlockAchivment(name)) << name;
  const std::vector<Achievement> unlocked = getNewUnlockedAchivments();
  ASSERT_EQ(unlocked.size(), 23u);
  for (const Achievement& achievement : unlocked) {
    EXPECT_EQ(achievement.code.size(), 18u) << achievement.name;
    codes.insert(achievement.code);
  }
  EXPECT_EQ(codes.size(), 23u);
}

TEST_F(AchivmentsManager, RestoreAfterReloadKeepsBothSets) {
  // The launch's first load restores the local record.
  restoreAchivmentsManager(nlohmann::json::parse(R"({
      "unlockedAchivments": ["Pellorir", "RetiredAchievement", 7, null],
      "unlockedChallenges": ["kick5time", "notAChallenge", {"name": "x"}]})"));
  // Names that are not in the tables and entries that are not strings are skipped one by one; the
  // good entries beside them are kept.
  EXPECT_EQ(getUnlockedAchivments(), Names{"Pellorir"});
  EXPECT_EQ(getUnlockedChallenges(), Names{"kick5time"});
  EXPECT_TRUE(getNewUnlockedAchivments().empty());

  // A run unlocks more before the sign-in reload brings the cloud copy.
  getChalenges();
  startGameTracking();
  ASSERT_TRUE(unlockChallenge("collectCoin"));
  ASSERT_TRUE(unlockAchivment("GOAL"));
  restoreAchivmentsManager(nlohmann::json::parse(R"({
      "unlockedAchivments": ["LittleFlerk"],
      "unlockedChallenges": ["reacehedMeters10", "scoreGoal"]})"));

  // The second restore is a union: what was unlocked locally survives although the cloud copy does
  // not mention it.
  EXPECT_EQ(sorted(getUnlockedAchivments()), sorted({"Pellorir", "GOAL", "LittleFlerk"}));
  EXPECT_EQ(sorted(getUnlockedChallenges()),
            sorted({"kick5time", "collectCoin", "reacehedMeters10", "scoreGoal"}));
  // The run's own unlocks stay new; restored ones are not, and a restored challenge is done.
  EXPECT_EQ(namesOf(getNewUnlockedChalenges()), Names{"collectCoin"});
  ASSERT_EQ(getNewUnlockedAchivments().size(), 1u);
  EXPECT_EQ(getNewUnlockedAchivments()[0].name, "GOAL");
  // A fresh run has its unlock unspent and scoreGoal was offered above, so the refusal that
  // follows can only come from its being done.
  startGameTracking();
  EXPECT_FALSE(unlockChallenge("scoreGoal"));
  EXPECT_FALSE(unlockAchivment("LittleFlerk"));

  // Records without the lists, or with something else in their place, restore nothing.
  for (const char* text : {R"({})", R"({"unlockedAchivments": "GOAL"})", R"([1, 2])", "null"}) {
    SCOPED_TRACE(text);
    restoreAchivmentsManager(nlohmann::json::parse(text));
    // Pellorir, GOAL and LittleFlerk, and the four challenges from above, stay through each of
    // these records.
    EXPECT_EQ(getUnlockedAchivments().size(), 3u);
    EXPECT_EQ(getUnlockedChallenges().size(), 4u);
  }
}

TEST_F(AchivmentsManager, SignInRepostsEveryUnlockedAchievementOnAndroid) {
  postOnAndroid();
  initAchivments({"Pellorir", "GOAL"});
  // Unlocked without posting, so the repost is what sends it, together with the two that
  // initAchivments marked.
  unlockAchivment("Tavuni");
  repostUnlockedAchivments();
  EXPECT_EQ(sorted(android.posted), sorted({config::achievementPellorir, config::achievementTavuni,
                                            config::achievementGOAL}));
  EXPECT_TRUE(ios.posted.empty());

  // The sign-in belongs to Android; on iOS nothing goes out again.
  android.posted.clear();
  postOnIos();
  repostUnlockedAchivments();
  EXPECT_TRUE(android.posted.empty());
  EXPECT_TRUE(ios.posted.empty());
}

}  // namespace
}  // namespace game
