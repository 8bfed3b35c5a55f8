/*
 * Exercises the games service that stands in for the Android one on the desktop: sign-in,
 * leaderboards, snapshots and achievements. Requests are answered through completions that run
 * while frames are stepped, so a test asks, steps the app and only then looks at what the
 * completion stored. The JSON given to PlatformApp makes chosen calls fail. Scores and
 * achievements are kept in games.json and snapshots under cloud/snapshots, both in the app's
 * platform folder, where the tests also read and plant files directly.
 */
#include "engine/platform/android_games.h"

#include <gtest/gtest.h>

#include "engine/platform/standins.h"
#include "engine/util/wall_clock.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

using platform_test::PlatformApp;
using platform_test::writeFile;

constexpr std::int64_t kStart = 1798761600;  // 2027-01-01 00:00 UTC, the fixture's --time
// Equals 1798786800, a number that the rivals' times further down are written against.
constexpr std::int64_t kSevenUtc = kStart + 7 * 3600;

TEST(LeaderboardDay, EndsAtSevenUtc) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {kStart, kSevenUtc},             // midnight: today's 07:00
      {kSevenUtc - 1, kSevenUtc},      // 06:59:59
      {kSevenUtc, kSevenUtc + 86400},  // 07:00 starts the next day
      {kSevenUtc + 86399, kSevenUtc + 86400},
      {0, 7 * 3600},
      {-1, 7 * 3600},  // 1969-12-31 23:59:59
  };
  // The last two times lie before 07:00 on 1970-01-01, where the time less seven hours is
  // negative. Dividing that by 86400 with rounding toward zero would give 111600 as the end of the
  // day; only rounding down gives 25200.
  for (const auto& [t, end] : cases) EXPECT_EQ(eng::leaderboardDayEnd(t), end) << t;
  EXPECT_EQ(eng::leaderboardDayEnd(kStart + 86400) - eng::leaderboardDayEnd(kStart), 86400);
}

// Starts the service and signs in, stepping until both completions have run.
bool signIn(eng::App& app) {
  auto& g = eng::androidGamesService(app);
  // Both start as true, so a completion that never runs counts as a failure. The completions hold
  // references to these locals and therefore have to run before this function returns.
  bool initError = true, signInError = true;
  g.init([&](bool err) {
    initError = err;
    // Sign-in is asked for only from within a successful init, which is why a failed init leaves
    // signInError at true.
    if (!err) g.signIn(false, [&](bool e) { signInError = e; });
  });
  app.stepFrames(3);
  return !initError && !signInError;
}

TEST(AndroidGames, SignInFollowsStandins) {
  {
    PlatformApp app;
    auto& g = eng::androidGamesService(app.app());
    EXPECT_FALSE(g.isSignedIn());
    EXPECT_TRUE(signIn(app.app()));
    EXPECT_TRUE(g.isSignedIn());
  }
  {
    // An entry named after a call, with fail set, makes that call report an error.
    PlatformApp app(R"({"signIn": {"fail": true}})");
    EXPECT_FALSE(signIn(app.app()));
    EXPECT_FALSE(eng::androidGamesService(app.app()).isSignedIn());
  }
  {
    // A failed start: the sign-in is never tried by the caller above.
    PlatformApp app(R"({"gamesInit": {"fail": true}})");
    EXPECT_FALSE(signIn(app.app()));
  }
}

TEST(AndroidGames, DailyTopAndOwnEntryWithRivals) {
  PlatformApp app;
  auto& clock = app->service<eng::WallClock>();
  clock.setNowSeconds(kSevenUtc + 3600);  // 08:00, an hour into the leader day
  // Ana and Ben have no time and count as today's. Old's time is one second before 07:00 and New's
  // is 07:00 exactly, so only New falls in the current leader day. Bad has a score that is not a
  // number and is left out.
  writeFile(app->platformDir() / "rivals.json", R"({"LB": [
      {"id": "r1", "name": "Ana", "score": 900, "tag": "Kolani"},
      {"id": "r2", "name": "Ben", "score": 400},
      {"id": "r3", "name": "Old", "score": 5000, "time": 1798786799},
      {"id": "r4", "name": "New", "score": 300, "time": 1798786800},
      {"id": "r5", "name": "Bad", "score": "x"}]})");
  ASSERT_TRUE(signIn(app.app()));
  auto& g = eng::androidGamesService(app.app());

  bool submitError = true;
  g.submitScore("LB", 500, std::string("Puma"), [&](bool e) { submitError = e; });
  g.submitScore("LB", 120, std::nullopt);  // lower: the best one counts
  app->stepFrames(2);
  ASSERT_FALSE(submitError);

  eng::LeaderboardReply top, own;
  g.loadScores({.leaderboardId = "LB", .maxResults = 5, .fresh = true},
               [&](const eng::LeaderboardReply& r) { top = r; });
  // Around the player with one result means the player's own entry alone, but its rank is still
  // counted over the whole board: 2, behind Ana's 900.
  g.loadScores({.leaderboardId = "LB", .maxResults = 1, .aroundPlayer = true},
               [&](const eng::LeaderboardReply& r) { own = r; });
  app->step();
  ASSERT_TRUE(top.scores.has_value());
  // r3 scored at 06:59:59, in the day before: not in today's list.
  std::vector<std::string> names;
  for (const auto& e : *top.scores) names.push_back(e.player->name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Ana", eng::DesktopAndroidGames::kPlayerName, "Ben", "New"}));
  const auto& mine = (*top.scores)[1];
  EXPECT_EQ(mine.rank, 2);
  EXPECT_EQ(mine.score, 500);
  EXPECT_EQ(mine.formattedRank, "2");
  // The tag belongs to the submission that counts: the lower score of 120 came later and without a
  // tag, yet 500 keeps its own.
  EXPECT_EQ(mine.tag, "Puma");
  EXPECT_EQ((*top.scores)[2].tag, std::nullopt);

  ASSERT_TRUE(own.scores.has_value());
  ASSERT_EQ(own.scores->size(), 1u);
  EXPECT_EQ((*own.scores)[0].player->id, eng::DesktopAndroidGames::kPlayerId);
  EXPECT_EQ((*own.scores)[0].rank, 2);

  // The next leader day starts empty for the player.
  clock.setNowSeconds(kSevenUtc + 86400);
  // The clock now stands on the first second of the next leader day, so the 500 belongs to the day
  // before. The reply carries an empty list, unlike a failed load, which carries none.
  g.loadScores({.leaderboardId = "LB", .maxResults = 1, .aroundPlayer = true},
               [&](const eng::LeaderboardReply& r) { own = r; });
  app->step();
  ASSERT_TRUE(own.scores.has_value());
  EXPECT_TRUE(own.scores->empty());
}

TEST(AndroidGames, FormattedScoresAreGrouped) {
  PlatformApp app;
  ASSERT_TRUE(signIn(app.app()));
  auto& g = eng::androidGamesService(app.app());
  g.submitScore("LB", 1234567, std::nullopt);
  app->step();
  eng::LeaderboardReply top;
  g.loadScores({.leaderboardId = "LB"}, [&](const eng::LeaderboardReply& r) { top = r; });
  app->step();
  ASSERT_TRUE(top.scores && top.scores->size() == 1);
  EXPECT_EQ((*top.scores)[0].formattedScore, "1,234,567");
}

TEST(AndroidGames, FailedLoadCarriesNoList) {
  PlatformApp app(R"({"leaderboardLoad": {"fail": true}})");
  ASSERT_TRUE(signIn(app.app()));
  eng::LeaderboardReply reply;
  // Tells a reply that reports failure from a reply that never came.
  bool called = false;
  eng::androidGamesService(app.app()).loadScores({.leaderboardId = "LB"}, [&](const auto& r) {
    reply = r;
    called = true;
  });
  app->step();
  ASSERT_TRUE(called);
  EXPECT_TRUE(reply.isError);
  EXPECT_FALSE(reply.scores.has_value());
}

TEST(AndroidGames, SnapshotSaveAndReopen) {
  PlatformApp app;
  ASSERT_TRUE(signIn(app.app()));
  auto& g = eng::androidGamesService(app.app());
  std::shared_ptr<eng::Snapshot> snap;
  // Nothing is stored under this name yet; the create flag turns that into a new snapshot with
  // empty contents instead of a null one.
  g.openSnapshot("zunoPro.dat", true, [&](std::shared_ptr<eng::Snapshot> s) { snap = s; });
  app->step();
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->contents(), "");
  snap->setContents("QUJD");
  bool saveError = true;
  g.saveSnapshot(snap, "Save slot zunoPro.dat", [&](bool e) { saveError = e; });
  // The save takes the contents as they are when it is asked for, not when it completes: the
  // reopened snapshot has the text set before the call.
  snap->setContents("changed after the save was asked");
  app->step();
  ASSERT_FALSE(saveError);

  std::shared_ptr<eng::Snapshot> again;
  // Without the create flag this succeeds only if the save has really written the snapshot.
  g.openSnapshot("zunoPro.dat", false, [&](std::shared_ptr<eng::Snapshot> s) { again = s; });
  app->step();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->contents(), "QUJD");
  EXPECT_EQ(again->description(), "Save slot zunoPro.dat");
  EXPECT_TRUE(
      std::filesystem::exists(app->platformDir() / "cloud" / "snapshots" / "zunoPro.dat.json"));
}

TEST(AndroidGames, SnapshotsThatCannotBeOpened) {
  struct Case {
    const char* what;
    const char* standins;
    bool signedIn;
    const char* name;
    bool create;
    const char* fileText;  // written as the snapshot's file first, when given
  };
  // The garbled file is opened with create set, which shows that creating is for missing snapshots
  // only: an unreadable one is refused, not replaced by an empty one.
  const Case cases[] = {
      {"missing, no create", "", true, "zunoPro.dat", false, nullptr},
      {"not signed in", "", false, "zunoPro.dat", true, nullptr},
      {"garbled file", "", true, "zunoPro.dat", true, "{\"contents\": 12"},
      {"contents not text", "", true, "zunoPro.dat", false, "{\"contents\": 12}"},
      {"name leaves the folder", "", true, "../evil", true, nullptr},
      {"open fails", R"({"snapshotOpen": {"fail": true}})", true, "zunoPro.dat", true, nullptr},
  };
  for (const Case& c : cases) {
    PlatformApp app(c.standins);
    if (c.fileText) {
      writeFile(app->platformDir() / "cloud" / "snapshots" / (std::string(c.name) + ".json"),
                c.fileText);
    }
    if (c.signedIn) {
      ASSERT_TRUE(signIn(app.app())) << c.what;
    }
    bool called = false;
    std::shared_ptr<eng::Snapshot> snap;
    eng::androidGamesService(app.app()).openSnapshot(c.name, c.create, [&](auto s) {
      called = true;
      snap = s;
    });
    app->step();
    // A refusal is still an answer: the completion has to run, with a null snapshot.
    EXPECT_TRUE(called) << c.what;
    EXPECT_FALSE(snap) << c.what;
    if (c.fileText) {
      // A file that could not be read is left for a person to look at.
      EXPECT_EQ(eng::readFile(app->platformDir() / "cloud" / "snapshots" /
                              (std::string(c.name) + ".json")),
                c.fileText);
    }
  }
}

TEST(AndroidGames, SnapshotSaveFailureWritesNothing) {
  PlatformApp app(R"({"snapshotSave": {"fail": true}})");
  ASSERT_TRUE(signIn(app.app()));
  auto snap = std::make_shared<eng::Snapshot>("shopPro.dat", "eyJ9", "");
  // Starts as false, the opposite of the successful save above, so only the completion can make
  // the check pass.
  bool saveError = false;
  eng::androidGamesService(app.app()).saveSnapshot(snap, "Save slot shopPro.dat",
                                                   [&](bool e) { saveError = e; });
  app->step();
  EXPECT_TRUE(saveError);
  EXPECT_FALSE(
      std::filesystem::exists(app->platformDir() / "cloud" / "snapshots" / "shopPro.dat.json"));
}

TEST(AndroidGames, AchievementsAndScreens) {
  PlatformApp app;
  // Fetched by its concrete class, on which screensShown is called below.
  auto& g = app->service<eng::DesktopAndroidGames>();
  g.unlockAchievement("A1");  // not signed in: dropped
  ASSERT_TRUE(signIn(app.app()));
  g.unlockAchievement("A1");
  g.unlockAchievement("A1");
  g.unlockAchievement("A2");
  g.showAchievements();
  g.showLeaderboards();
  // No frame is stepped before reading: calls made between frames reach the file at once. The
  // repeated A1 is stored once, and the attempt before sign-in left nothing.
  auto state = eng::readJsonObjectFile(app->platformDir() / "games.json");
  ASSERT_TRUE(state);
  EXPECT_EQ((*state)["achievements"], eng::Json({"A1", "A2"}));
  EXPECT_EQ(g.screensShown(), (std::vector<std::string>{"achievements", "leaderboards"}));
}

// A frame's scores and achievements reach games.json in one write at its animations step: the
// file on disk is untouched in the frame's later steps before it, while the service already
// reads what the frame gave it; after the frame the file holds all of it.
TEST(AndroidGames, OneFrameOfScoresAndAchievementsIsOneWrite) {
  PlatformApp app;
  ASSERT_TRUE(signIn(app.app()));
  auto& g = app->service<eng::DesktopAndroidGames>();
  const auto file = app->platformDir() / "games.json";
  g.unlockAchievement("A0");  // between frames: written at once
  ASSERT_TRUE(eng::readJsonObjectFile(file));
  EXPECT_EQ((*eng::readJsonObjectFile(file))["achievements"], eng::Json({"A0"}));

  g.submitScore("LB", 300, std::nullopt, {});  // completes in the next input step
  std::optional<eng::Json> onDiskMidFrame;
  eng::Json readMidFrame;
  // Runs after the input step that completes the score and before the physics step, so by the time
  // the next hook looks, the frame has changed both scores and achievements.
  const auto timers = app->addStepHook(eng::FrameStep::Timers, [&] {
    g.unlockAchievement("A1");
    g.unlockAchievement("A2");
  });
  const auto physics = app->addStepHook(eng::FrameStep::Physics, [&] {
    onDiskMidFrame = eng::readJsonObjectFile(file);
    // Read through the service, which includes what is not yet written, to compare with the file
    // read just before.
    readMidFrame = app->service<eng::Standins>().readState("games.json");
  });
  app->step();
  // The hooks hold references to locals of this test and must not run again once it has ended.
  app->removeStepHook(timers);
  app->removeStepHook(physics);
  ASSERT_TRUE(onDiskMidFrame);
  // The file still shows only what was there before the frame.
  EXPECT_EQ((*onDiskMidFrame)["achievements"], eng::Json({"A0"}));
  EXPECT_FALSE(onDiskMidFrame->contains("scores"));
  EXPECT_EQ(readMidFrame["achievements"], eng::Json({"A0", "A1", "A2"}));
  EXPECT_EQ(readMidFrame["scores"]["LB"].size(), 1u);

  auto state = eng::readJsonObjectFile(file);
  ASSERT_TRUE(state);
  EXPECT_EQ((*state)["achievements"], eng::Json({"A0", "A1", "A2"}));
  EXPECT_EQ((*state)["scores"]["LB"][0]["score"], 300);
}

}  // namespace
