// System info, links, and the in-game native alerts.
#include <gtest/gtest.h>

#include "engine/display/group.h"
#include "engine/platform/native_alert.h"
#include "engine/platform/system_info.h"
#include "engine/platform/system_ui.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

using platform_test::lines;
using platform_test::PlatformApp;

TEST(SystemInfo, PlatformNameAndLanguagesFromOptions) {
  struct Case {
    const char* platform;
    const char* locale;
    const char* name;
    const char* language;
  };
  // Platform names match in any letter case, and an unknown one falls back to Android. The
  // language is what stands before the first separator, so he_IL.UTF-8 gives he and uk_UA@euro
  // gives uk.
  for (const Case& c :
       {Case{"android", "en_US", "Android", "en"}, Case{"ios", "he_IL.UTF-8", "iOS", "he"},
        Case{"iOS", "it", "iOS", "it"}, Case{"bogus", "uk_UA@euro", "Android", "uk"}}) {
    auto cfg = testing_support::headlessConfig({});
    cfg.platform = c.platform;
    cfg.locale = c.locale;
    PlatformApp app({}, cfg);
    auto& info = app->service<eng::SystemInfo>();
    EXPECT_EQ(info.platformName(), c.name) << c.platform;
    EXPECT_EQ(info.isIos(), std::string(c.name) == "iOS");
    EXPECT_EQ(info.interfaceLanguage(), c.language) << c.locale;
    EXPECT_EQ(info.localeLanguage(), c.language) << c.locale;
    EXPECT_EQ(info.documentsDirectory(), app->dataDir() / "documents");
    EXPECT_TRUE(std::filesystem::is_directory(info.temporaryDirectory()));
  }
  // C and POSIX are valid locales that name no language, so the result is empty. Text that does
  // not start with a language code gives an empty result too, instead of being passed through.
  EXPECT_EQ(eng::languageOfLocale("C"), "");
  EXPECT_EQ(eng::languageOfLocale("POSIX"), "");
  EXPECT_EQ(eng::languageOfLocale("pt-BR"), "pt");
  EXPECT_EQ(eng::languageOfLocale("../x"), "");
}

// Listeners may still change state when told of the exit, so the hooks that save it have to run
// after them.
TEST(SystemInfo, LeavingSendsTheExitEventBeforeTheFlush) {
  PlatformApp app;
  std::vector<std::string> order;
  app->addSystemListener([&](const eng::SystemEvent& e) {
    if (e.type == eng::SystemEventType::ApplicationExit) order.push_back("exit event");
  });
  app->addExitHook([&] { order.push_back("flush"); });
  app->service<eng::SystemInfo>().exitApp();
  // The order is read only after some frames, so the test holds whether the exit runs at once or
  // through the loop.
  app->stepFrames(3);
  EXPECT_TRUE(app->isExiting());
  EXPECT_EQ(order, (std::vector<std::string>{"exit event", "flush"}));
}

TEST(SystemUi, OpensOnlyWebAddressesAndRecordsThem) {
  PlatformApp app;
  auto& ui = app->service<eng::SystemUi>();
  EXPECT_TRUE(ui.openUrl("https://zuno-game.example/terms"));
  // Covers an empty address, other schemes, a space or line break inside a web address, and a
  // leading dash that could pass for a command option.
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a b",
                          "https://x\n--help", "-https://x", "ftp://x"}) {
    EXPECT_FALSE(ui.openUrl(bad)) << bad;
  }
  // Refused addresses leave no trace, either in memory or in the file.
  EXPECT_EQ(ui.openedLinks(), (std::vector<std::string>{"https://zuno-game.example/terms"}));
  EXPECT_EQ(lines(app->platformDir() / "opened_links.txt"),
            (std::vector<std::string>{"https://zuno-game.example/terms"}));

  ui.setBusyIndicator(true);
  EXPECT_TRUE(ui.isBusyIndicatorOn());
  ui.setBusyIndicator(false);
  EXPECT_FALSE(ui.isBusyIndicatorOn());
  ui.requestReview({.iosAppId = "1", .androidPackageName = "p", .androidStores = {"google"}});
  EXPECT_EQ(ui.reviewRequests(), 1);
}

// Sets the phase alone. The tests hand the event straight to a chosen object, so they give no
// position.
eng::TouchEvent touch(eng::TouchPhase phase) {
  eng::TouchEvent e;
  e.phase = phase;
  return e;
}

TEST(NativeAlert, ModalSwallowsTouchesAndAnswersOnRelease) {
  PlatformApp app;
  // Answers count from 1, so 0 can stand for no answer yet.
  int answered = 0;
  std::int64_t answeredFrame = -1;
  eng::showAlert(
      app.app(),
      {.title = "Quit", .message = "Do you want to leave the game?", .buttons = {"YES", "NO"}},
      [&](int button) {
        answered = button;
        answeredFrame = app->frameNumber();
      });
  auto& alerts = app->service<eng::NativeAlerts>();
  ASSERT_TRUE(alerts.isShowing());
  auto modal = alerts.topAlert();
  ASSERT_TRUE(modal->isOnStage());

  // The dim is the modal's first child and takes any touch.
  EXPECT_TRUE(modal->child(0)->dispatchTouch(touch(eng::TouchPhase::Began)));

  // Something the game adds later still lies beneath the alert after a frame.
  auto later = eng::Group::create();
  // Inserted after the alert, so it lies on top until the next frame moves the alert back to the
  // end of the children.
  app->stage().insert(later);
  app->step();
  EXPECT_EQ(app->stage().children().back(), modal);

  // Button names count from 1 in the order given, so this is NO and its answer is 2.
  auto no = modal->findByName("nativeAlertButton2");
  ASSERT_TRUE(no);
  EXPECT_TRUE(no->dispatchTouch(touch(eng::TouchPhase::Began)));
  EXPECT_TRUE(alerts.isShowing());  // a press alone does nothing
  EXPECT_TRUE(no->dispatchTouch(touch(eng::TouchPhase::Ended)));
  EXPECT_FALSE(alerts.isShowing());
  EXPECT_FALSE(modal->isOnStage());
  EXPECT_EQ(answered, 0);  // the answer comes through the loop
  // Between frames, frameNumber names the frame that runs next. One step has been made, so this is
  // 1, and the answer must arrive in frame 1.
  std::int64_t releasedIn = app->frameNumber();
  app->step();
  EXPECT_EQ(answered, 2);
  EXPECT_EQ(answeredFrame, releasedIn);  // the released frame had not run yet: it is the next one

  // A second release on the closed alert (another finger) answers nothing more.
  answered = 0;
  // The answer was reset first, so a repeated answer from either button would show as a value
  // other than 0.
  modal->findByName("nativeAlertButton1")->dispatchTouch(touch(eng::TouchPhase::Ended));
  app->step();
  EXPECT_EQ(answered, 0);
}

// An alert without buttons could never be closed, so it gets a single one, which answers 1 like
// any first button.
TEST(NativeAlert, NoButtonsGivesOk) {
  PlatformApp app;
  int answered = 0;
  eng::showAlert(app.app(), {.title = "Cannot send message."}, [&](int b) { answered = b; });
  auto modal = app->service<eng::NativeAlerts>().topAlert();
  ASSERT_TRUE(modal->findByName("nativeAlertButton1"));
  EXPECT_FALSE(modal->findByName("nativeAlertButton2"));
  modal->findByName("nativeAlertButton1")->dispatchTouch(touch(eng::TouchPhase::Ended));
  app->step();
  EXPECT_EQ(answered, 1);
}

}  // namespace
