// The share flow of the result picture over every platform, availability and outcome, with a
// share sheet that answers at once and a capture the test makes succeed or fail.
#include "meta/result_share.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/share.h"
#include "engine/platform/system_ui.h"
#include "tests/support/test_app.h"

namespace {

// Runs game::shareResult through all sixteen combinations of four flags. The fake keeps the
// request and samples the busy indicator while the sheet is open, then calls done before share
// returns, so the results can be checked straight after shareResult. Every pass uses the same
// SystemUi, so an indicator left on would carry into the next pass.
class FakeShare : public eng::ShareService {
 public:
  bool isAvailable() const override { return available; }
  void share(const eng::ShareRequest& r, std::function<void(bool)> done) override {
    request = r;
    ++opened;
    busyWhileOpen = ui->isBusyIndicatorOn();
    done(completed);
  }
  bool available = true;
  bool completed = true;
  int opened = 0;
  bool busyWhileOpen = false;
  eng::ShareRequest request;
  // Not owned. Must be set before share runs, which dereferences it unchecked.
  eng::SystemUi* ui = nullptr;
};

TEST(ResultShare, EveryPathTurnsTheBusyIndicatorOff) {
  testing_support::HeadlessApp app;
  auto& ui = app->service<eng::SystemUi>();
  for (bool android : {true, false}) {
    for (bool available : {true, false}) {
      for (bool completed : {true, false}) {
        for (bool captured : {true, false}) {
          SCOPED_TRACE(std::string(android ? "Android" : "iOS") + (available ? " available" : "") +
                       (completed ? " completed" : "") + (captured ? " captured" : ""));
          FakeShare share;
          share.ui = &ui;
          share.available = available;
          share.completed = completed;
          int alerts = 0, bragged = 0;
          bool busyAtCapture = false;
          game::shareResult(game::ResultShare{
              .isAndroid = android,
              .share = &share,
              .systemUi = &ui,
              .capture =
                  [&](const std::filesystem::path&) {
                    busyAtCapture = ui.isBusyIndicatorOn();
                    return captured;
                  },
              .file = "result.png",
              .anchor = eng::Bounds{10, 20, 30, 40},
              .cannotShare = [&] { ++alerts; },
              .shared = [&] { ++bragged; },
          });
          EXPECT_TRUE(busyAtCapture);
          EXPECT_FALSE(ui.isBusyIndicatorOn());
          // The completed flag is left out on purpose: a sheet that reports false still counts as
          // shared, so bragged is 1 either way.
          const bool opens = captured && available;
          EXPECT_EQ(share.opened, opens ? 1 : 0);
          EXPECT_EQ(bragged, opens ? 1 : 0);
          // A failed capture raises no alert. With a capture but no sheet, Android expects 1 and
          // iOS 0.
          EXPECT_EQ(alerts, captured && !available && android ? 1 : 0);
          if (!opens) continue;
          EXPECT_TRUE(share.busyWhileOpen);
          EXPECT_EQ(share.request.message, "Zuno Vornets Vrim!");
          // Stops the test here on a wrong count, so images[0] is never read from an empty list.
          ASSERT_EQ(share.request.images.size(), 1u);
          EXPECT_EQ(share.request.images[0], "result.png");
          // Android sends neither url nor anchor; iOS sends both.
          EXPECT_EQ(share.request.url.empty(), android);
          EXPECT_EQ(share.request.anchor.has_value(), !android);
        }
      }
    }
  }
}

}  // namespace
