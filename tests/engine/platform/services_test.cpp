// Analytics, the key-value store, notifications and share.
#include <gtest/gtest.h>

#include "config/build_settings.h"
#include "engine/platform/analytics.h"
#include "engine/platform/ios_games.h"
#include "engine/platform/notifications.h"
#include "engine/platform/share.h"
#include "engine/util/wall_clock.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

using platform_test::lines;
using platform_test::PlatformApp;
using platform_test::writeFile;

// Events logged before the service is ready are held, not dropped or written. init is called
// before frame 0, where an undelayed completion would arrive in frame 0, so a delay of 3 puts it
// in frame 3.
TEST(Analytics, EventsBeforeReadyArriveInOrderAfterIt) {
  PlatformApp app(R"({"analyticsReady": {"delayFrames": 3}})");
  auto& a = eng::analyticsService(app.app());
  auto file = app->platformDir() / "analytics.jsonl";
  a.logEvent("early", {{"n", "1"}});
  std::int64_t readyFrame = -1;
  a.init({.apiKey = config::analyticsApiKey}, [&] {
    readyFrame = app->frameNumber();
    // Logged from inside the ready callback, yet it must land behind both held events: the
    // callback must not let a new event overtake the backlog.
    a.logEvent("appOpened");
  });
  a.logEvent("second", {{"n", "2"}, {"gamesCount", "0"}});
  // Runs frames 0 to 2, one short of the arrival, so even the file must not exist yet.
  app->stepFrames(3);
  EXPECT_FALSE(a.isReady());
  EXPECT_FALSE(std::filesystem::exists(file));
  app->step();
  EXPECT_EQ(readyFrame, 3);
  a.logEvent("late");

  auto got = lines(file);
  ASSERT_EQ(got.size(), 4u);
  std::vector<std::string> names;
  for (const auto& l : got) {
    auto j = eng::parseJsonObject(l);
    ASSERT_TRUE(j) << l;
    ASSERT_TRUE((*j)["params"].is_object());
    names.push_back((*j)["name"]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"early", "second", "appOpened", "late"}));
  // Compares the whole parsed object, so the order of the keys does not matter but an extra field
  // in the line would fail.
  EXPECT_EQ(*eng::parseJsonObject(got[1]),
            eng::Json::parse(R"({"name":"second","params":{"gamesCount":"0","n":"2"}})"));
  // The key never reaches the file.
  EXPECT_EQ(eng::readFile(file)->find(config::analyticsApiKey), std::string::npos);
}

TEST(Analytics, BadKeyOrFailureNeverGetsReady) {
  EXPECT_TRUE(eng::isAnalyticsKey(config::analyticsApiKey));
  // The rejected keys are an empty one, one of 19 characters, one in lower case, one of 21, and
  // one of 20 with a dash in it.
  for (const char* key : {"", "ZN4Q7R2M9X5T8K3B6W1", "zn4q7r2m9x5t8k3b6w1p",
                          "ZN4Q7R2M9X5T8K3B6W1P0", "ZN4Q7R2M9X5T8K3B6W-P"}) {
    EXPECT_FALSE(eng::isAnalyticsKey(key)) << key;
  }
  for (const char* standins : {"", R"({"analyticsReady": {"fail": true}})"}) {
    PlatformApp app(standins);
    auto& a = eng::analyticsService(app.app());
    bool ready = false;
    a.init({.apiKey = *standins ? config::analyticsApiKey : "short"}, [&] { ready = true; });
    a.logEvent("kept");
    // An undelayed completion needs one frame, so five leave room for a wrong ready call to show
    // up.
    app->stepFrames(5);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(std::filesystem::exists(app->platformDir() / "analytics.jsonl"));
  }
}

TEST(KeyValueStore, SetGetAndUnreadableStore) {
  PlatformApp app;
  auto& kv = eng::keyValueStore(app.app());
  EXPECT_FALSE(kv.get("zunoPro.dat").has_value());
  kv.set("zunoPro.dat", "QUJD");
  EXPECT_EQ(kv.get("zunoPro.dat"), "QUJD");
  EXPECT_FALSE(kv.get("shopPro.dat").has_value());

  // Cuts the stored file off in the middle of a value, behind the store's back. The next get must
  // notice this instead of answering from a remembered value, and must report the key as absent.
  writeFile(app->platformDir() / "cloud" / "keyvalue.json", "{\"zunoPro.dat\": \"QU");
  EXPECT_FALSE(kv.get("zunoPro.dat").has_value());
}

TEST(IosGames, RecordsOnlyAfterStart) {
  PlatformApp app(R"({"iosGamesInit": {"delayFrames": 2}})");
  auto& g = app->service<eng::DesktopIosGames>();
  // Comes before init, so it is dropped, not held as analytics events are. The single stored score
  // of 250 below proves that this 10 never arrived.
  g.submitScore("score", 10);
  // Starts as true so that the check below passes only if the callback really ran and reported no
  // error.
  bool initError = true;
  g.init([&](bool e) { initError = e; });
  // A delay of 2 lands in frame 2, which is the third step.
  app->stepFrames(3);
  ASSERT_FALSE(initError);
  g.submitScore("score", 250);
  g.unlockAchievement("A1");
  auto state = eng::readJsonObjectFile(app->platformDir() / "ios_games.json");
  ASSERT_TRUE(state);
  ASSERT_EQ((*state)["scores"]["score"].size(), 1u);
  EXPECT_EQ((*state)["scores"]["score"][0]["score"], 250);
  EXPECT_EQ((*state)["achievements"], eng::Json({"A1"}));
}

TEST(Notifications, ScheduleCancelAndDelivery) {
  PlatformApp app;
  auto& n = app->service<eng::DesktopNotifications>();
  std::vector<eng::Notification> heard;
  n.setListener([&](const eng::Notification& x) { heard.push_back(x); });
  // The delay is in seconds, here three days. Cancelling must remove it from the saved file too,
  // which is why the file holds one entry further down and not two.
  n.schedule(259200, "Win a free cards pack", {{"getTropy", true}});
  n.cancelAll();
  EXPECT_TRUE(n.pending().empty());
  n.schedule(1, "soon", {{"getTropy", true}});
  // No frame has run yet, so schedule itself must have written the file.
  auto saved = eng::readJsonObjectFile(app->platformDir() / "notifications.json");
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["pending"].size(), 1u);

  app->stepFrames(30);  // frame 29 is at 966 ms: not yet
  EXPECT_TRUE(heard.empty());
  // Runs frames 30 and 31, at about 1000 and 1033 ms. Both are at or past the due time, so a size
  // of one also shows that delivery happens once.
  app->stepFrames(2);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].type, "local");
  EXPECT_EQ(heard[0].alert, "soon");
  EXPECT_EQ(heard[0].custom, eng::Json({{"getTropy", true}}));
  EXPECT_TRUE(n.pending().empty());
}

TEST(Notifications, LaunchNotificationAndPendingAcrossLaunches) {
  testing_support::TempDir dir;
  auto cfg = testing_support::headlessConfig(dir.path());
  {
    // Lives in its own block so that the first app is gone before the second one opens the same
    // directory.
    eng::App app(cfg);
    EXPECT_FALSE(eng::notificationService(app).launchNotification().has_value());
    eng::notificationService(app).schedule(100, "later", eng::Json::object());
    eng::notificationService(app).schedule(5000, "much later", eng::Json::object());
  }
  // Written between the two launches, so the first finds no launch notification and the second
  // does.
  writeFile(dir.path() / "platform" / "standins.json",
            R"({"launchNotification": {"alert": "hello", "custom": {"getTropy": true}}})");
  cfg.timeEpoch = *cfg.timeEpoch + 1000;  // the first one came due while the app was closed
  eng::App app(cfg);
  auto& n = app.service<eng::DesktopNotifications>();
  auto launch = n.launchNotification();
  ASSERT_TRUE(launch);
  // The settings give no type, so this is the default.
  EXPECT_EQ(launch->type, "local");
  EXPECT_EQ(launch->alert, "hello");
  EXPECT_EQ(launch->custom["getTropy"], true);
  // The clock moved on by 1000 s: the entry due after 100 s is dropped at launch, while the one
  // due after 5000 s has 4000 s left and stays pending.
  ASSERT_EQ(n.pending().size(), 1u);
  EXPECT_EQ(n.pending()[0].alert, "much later");
}

TEST(Share, WritesWhatWouldBeSentAndCompletesLater) {
  PlatformApp app;
  auto image = app->tmpDir() / "result.png";
  writeFile(image, "png bytes");
  auto& s = eng::shareService(app.app());
  ASSERT_TRUE(s.isAvailable());
  bool completed = false;
  int calls = 0;
  s.share({.message = "Zuno Vornets Vrim!",
           .images = {image, app->tmpDir() / "missing.png"},
           .url = "https://zuno-game.example/"},
          [&](bool c) {
            completed = c;
            ++calls;
          });
  // The callback must not run inside share itself, so callers can finish their own work first.
  EXPECT_EQ(calls, 0);
  app->step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(completed);
  auto dir = app->platformDir() / "shared" / "1";
  EXPECT_EQ(eng::readFile(dir / "result.png"), "png bytes");
  auto j = eng::readJsonObjectFile(dir / "share.json");
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["message"], "Zuno Vornets Vrim!");
  // The missing image is left out without failing the share, and the list holds bare file names,
  // not full paths.
  EXPECT_EQ((*j)["images"], eng::Json({"result.png"}));
}

TEST(Share, UnavailableOrFailedCompletesWithFalse) {
  for (const char* standins :
       {R"({"share": {"available": false}})", R"({"share": {"fail": true}})"}) {
    PlatformApp app(standins);
    auto& s = eng::shareService(app.app());
    int calls = 0;
    // Starts as true, so only a callback that passes false satisfies the check below.
    bool completed = true;
    s.share({.message = "m"}, [&](bool c) {
      completed = c;
      ++calls;
    });
    EXPECT_EQ(calls, 0) << standins;
    app->step();
    EXPECT_EQ(calls, 1) << standins;
    EXPECT_FALSE(completed) << standins;
    // Neither kind of failure may leave a numbered directory behind.
    EXPECT_FALSE(std::filesystem::exists(app->platformDir() / "shared" / "1")) << standins;
  }
}

}  // namespace
