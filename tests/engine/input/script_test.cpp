/*
 * Feeds text to the input script parser and checks the events or the error that come back, then
 * plays parsed scripts on a headless app. A parse gives either a script or an error with its line,
 * so the tests make sure of the script before they read its events. For playback, a test adds its
 * buttons and listeners first, hands the script to play, lets runScript carry it out, and then
 * reads the log, the failure and the exit code.
 */
#include "engine/input/script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/input/input.h"
#include "tests/support/test_app.h"

namespace {

using Command = eng::ScriptEvent::Command;

TEST(InputScriptParse, ReadsEveryCommand) {
  auto parsed = eng::parseInputScript(
      "# a comment line\n"
      "\n"
      "0 down 3 10 20.5\n"
      "40 move 3 11 21   # trailing comment\n"
      "80 up 3 12 22\n"
      "100 tap 240 160\n"
      "120 tapname play button\n"
      "140 key back\n"
      "160 suspend\n"
      "170 resume\n"
      "180 capture shot.png\n"
      "200 quit\n");
  ASSERT_TRUE(parsed.script) << parsed.error;
  const auto& ev = parsed.script->events;
  ASSERT_EQ(ev.size(), 10u);
  EXPECT_EQ(ev[0].command, Command::Down);
  EXPECT_EQ(ev[0].finger, 3);
  EXPECT_DOUBLE_EQ(ev[0].y, 20.5);
  EXPECT_EQ(ev[0].line, 3);
  EXPECT_EQ(ev[4].command, Command::TapName);
  // The argument runs to the end of the line, so a name may hold spaces.
  EXPECT_EQ(ev[4].arg, "play button");
  EXPECT_EQ(ev[5].command, Command::KeyBack);
  EXPECT_EQ(ev[8].arg, "shot.png");
  EXPECT_EQ(ev[9].command, Command::Quit);
}

TEST(InputScriptParse, RefusesMalformedLinesNamingThem) {
  struct Case {
    const char* text;
    // Counted from 1, with blank and comment lines included: the second case fails on its fourth
    // line. Good lines before the bad one do not yield a partial script.
    int line;
  };
  const Case cases[] = {
      {"0 tap 1 2\n10 tap 3 4\n20 jmp 1 2\n", 3},
      {"0 tap 1 2\n\n# fine\nabc tap 1 2\n", 4},
      {"-5 tap 1 2\n", 1},
      {"0 tap 1\n", 1},
      {"0 tap 1 2 3\n", 1},
      {"0 down x 1 2\n", 1},
      {"0 move 1 1 nan\n", 1},
      {"0 key home\n", 1},
      {"0 capture shot.jpg\n", 1},
      {"0 tapname   \n", 1},
      {"0 quit now\n", 1},
      {"10\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = eng::parseInputScript(c.text);
    EXPECT_FALSE(parsed.script);
    EXPECT_EQ(parsed.errorLine, c.line);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(parsed.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << parsed.error;
  }
}

TEST(InputScriptParse, KeepsTimeOrderStably) {
  auto parsed = eng::parseInputScript("50 tap 1 1\n10 tap 2 2\n50 tap 3 3\n");
  ASSERT_TRUE(parsed.script);
  const auto& ev = parsed.script->events;
  // The event at 10 comes first; the two at 50 keep the order they were written in, giving x
  // values 2, 1, 3.
  EXPECT_DOUBLE_EQ(ev[0].x, 2);
  EXPECT_DOUBLE_EQ(ev[1].x, 1);
  EXPECT_DOUBLE_EQ(ev[2].x, 3);
}

TEST(InputScriptParse, UnreadableFileIsRefused) {
  auto parsed = eng::loadInputScript("/nonexistent/zuno.script");
  EXPECT_FALSE(parsed.script);
  // Zero stands for a failure that belongs to no line of the text.
  EXPECT_EQ(parsed.errorLine, 0);
  // A folder opens as an empty stream; it is no script either.
  testing_support::TempDir dir;
  auto folder = eng::loadInputScript(dir.path());
  EXPECT_FALSE(folder.script);
  EXPECT_NE(folder.error.find(dir.path().string()), std::string::npos) << folder.error;
}

TEST(InputScriptParse, ErrorsShowUnprintableBytesEscaped) {
  struct Case {
    // A std::string, because one case holds a zero byte, where a C string would end. That case
    // gives its length, 9, for the same reason.
    std::string text, shown;
  };
  const Case cases[] = {
      {"0 \x1b[2Jwipe\n", "unknown command \"\\x1b[2Jwipe\""},
      {"0 tap 1 \x07\n", "bad coordinates \"1 \\x07\""},
      {std::string("0 key \0\x7f\n", 9), "unknown key \"\\x00\\x7f\""},
      // Bytes that are not UTF-8, a C1 control and an overlong form are escaped; letters of any
      // script are shown as they are, and a backslash is doubled so nothing reads as an escape.
      {"0 cap\xff\xc2\x85\xc0\xaf\n", "\"cap\\xff\\xc2\\x85\\xc0\\xaf\""},
      {"0 Магазин\\x41\n", "\"Магазин\\\\x41\""},
      {"\x1b 0 tap\n", "bad time \"\\x1b\""},
  };
  for (const auto& c : cases) {
    auto parsed = eng::parseInputScript(c.text);
    ASSERT_FALSE(parsed.script) << c.shown;
    EXPECT_NE(parsed.error.find(c.shown), std::string::npos) << parsed.error;
    // Read as unsigned: where char is signed, the bytes of the Cyrillic letters would be negative
    // and fail the comparison with 0x20.
    for (unsigned char ch : parsed.error) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << parsed.error;
  }
}

struct ScriptDriverTest : ::testing::Test {
  testing_support::HeadlessApp app;
  eng::ScriptDriver& driver = app->service<eng::ScriptDriver>();
  std::vector<std::string> log;
  std::shared_ptr<eng::Rect> button(const std::string& name, double x, double y) {
    auto r = eng::Rect::create(x, y, 40, 40);
    r->setName(name);
    r->setTouchHandler([this, name](const eng::TouchEvent& e) {
      // Logs the frame in which the handler ran, and calls every phase other than began "ended";
      // enough here, since a tap only goes down and up.
      log.push_back(name + (e.phase == eng::TouchPhase::Began ? ":began@" : ":ended@") +
                    std::to_string(app->frameNumber()));
      return true;
    });
    app->stage().insert(r);
    return r;
  }
};

TEST_F(ScriptDriverTest, ScriptTapsByTimeAndNameLiftingNextFrame) {
  button("next", 100, 100);
  auto hidden = button("next", 300, 100);  // drawn above but hidden: not the one tapped
  hidden->setVisible(false);
  // The second tap lands on the hidden button, which spans x 280 to 320, while the shown one ends
  // at 120. Nothing hears it, so the log holds the first tap alone.
  auto parsed = eng::parseInputScript("40 tapname next\n100 tap 300 100\n");
  ASSERT_TRUE(parsed.script);
  driver.play(*parsed.script);
  EXPECT_TRUE(driver.runScript());
  // 40 ms falls due in frame 2 (66.7 ms), 100 ms in frame 3; each finger lifts a frame later.
  EXPECT_EQ(log, (std::vector<std::string>{"next:began@2", "next:ended@3"}));
  EXPECT_EQ(driver.failure(), std::nullopt);
}

TEST_F(ScriptDriverTest, MissingNameFailsTheRunWithItsLine) {
  // Names are looked up when the event plays, so this parses. The quit at 500 would end the run
  // with code 0; the exit code of 1 shows that the missing name ended it.
  auto parsed = eng::parseInputScript("0 tap 1 1\n20 tapname nothing\n500 quit\n");
  ASSERT_TRUE(parsed.script);
  driver.play(*parsed.script);
  driver.runScript();
  ASSERT_TRUE(driver.failure());
  EXPECT_EQ(*driver.failure(), "line 2: no shown object named \"nothing\"");
  EXPECT_TRUE(app->isExiting());
  EXPECT_EQ(app->exitCode(), 1);
}

TEST_F(ScriptDriverTest, SystemEventsKeysAndQuit) {
  std::vector<eng::SystemEventType> sys;
  // Added before the run, as the start event is sent during it and is expected first in the list.
  app->addSystemListener([&](const eng::SystemEvent& e) { sys.push_back(e.type); });
  int backs = 0;
  app->service<eng::Input>().addKeyListener([&](const eng::KeyEvent& e) {
    // Counts downs only, so a press and its release make one.
    backs += e.keyName == "back" && e.phase == eng::KeyPhase::Down;
    return true;
  });
  // Resume and the key share a time and play in the order written.
  auto parsed = eng::parseInputScript("30 suspend\n60 resume\n60 key back\n90 quit\n");
  driver.play(*parsed.script);
  driver.runScript();
  EXPECT_EQ(sys, (std::vector<eng::SystemEventType>{
                     eng::SystemEventType::ApplicationStart, eng::SystemEventType::ApplicationSuspend,
                     eng::SystemEventType::ApplicationResume, eng::SystemEventType::ApplicationExit}));
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(ScriptDriverTest, FindSkipsHiddenAndPrefersTopmost) {
  auto low = button("x", 10, 10);
  auto high = button("x", 20, 20);
  EXPECT_EQ(driver.find("x"), high);
  // Alpha 0 counts as hidden just as setVisible(false) does, so the search goes on to the button
  // beneath.
  high->setAlpha(0);
  EXPECT_EQ(driver.find("x"), low);
  EXPECT_EQ(driver.find("y"), nullptr);
  // The lower button is still shown under this name, but it is a rectangle and has no text to
  // give.
  EXPECT_EQ(driver.textOf("x"), std::nullopt);
}

}  // namespace
