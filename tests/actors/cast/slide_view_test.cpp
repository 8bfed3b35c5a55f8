// The swipe image viewer paged with a finger.
#include "actors/slideView.h"

#include "engine/input/input.h"
#include "tests/actors/cast/cast_support.h"

namespace {

class SlideViewTest : public cast_test::CastTest {
 protected:
  std::shared_ptr<game::SlideView> view;

  SlideViewTest() {
    view = game::SlideView::create(
        app.app(), {"Coin/Coin.png", "balls/NormalBall.png", "images/UltraBall.png"});
    app->stage().insert(view);
    frames(1);
  }
  // A finger dragged from x0 to x1 across the middle, then lifted (or cancelled).
  void drag(double x0, double x1, bool cancel = false) {
    auto& input = app->service<eng::Input>();
    input.queueTouch(eng::TouchPhase::Began, 1, x0, 160);
    frames(1);
    input.queueTouch(eng::TouchPhase::Moved, 1, x1, 160);
    frames(1);
    input.queueTouch(cancel ? eng::TouchPhase::Cancelled : eng::TouchPhase::Ended, 1, x1, 160);
    frames(15);  // past the 400 ms slide
  }
  double x(int n) { return view->image(static_cast<std::size_t>(n - 1))->x(); }
};

TEST_F(SlideViewTest, StartsOnTheFirstPictureWithTheOthersWaitingRight) {
  EXPECT_EQ(view->getImgNum(), 1);
  EXPECT_EQ(view->caption()->text(), "1 of 3");
  EXPECT_EQ(x(1), 240);
  EXPECT_EQ(x(2), 740);
  EXPECT_EQ(x(3), 740);
}

TEST_F(SlideViewTest, DragsPageOnlyPastFortyUnitsAndWithinTheList) {
  struct Step {
    double from, to;
    bool cancel;
    int page;
  };
  const Step steps[] = {
      {300, 270, false, 1},  // too short: snaps back
      {200, 300, false, 1},  // back from the first: snaps back
      {300, 200, true, 1},   // cancelled: snaps back
      {300, 200, false, 2}, {300, 200, false, 3},
      {300, 200, false, 3},  // forward from the last: snaps back
      {200, 300, false, 2},
  };
  for (const Step& s : steps) {
    drag(s.from, s.to, s.cancel);
    EXPECT_EQ(view->getImgNum(), s.page) << s.from << " -> " << s.to;
    EXPECT_EQ(view->caption()->text(), std::to_string(s.page) + " of 3");
    EXPECT_NEAR(x(s.page), 240, 1e-6);
    if (s.page > 1) {
      EXPECT_NEAR(x(s.page - 1), -260, 1e-6);
    }
    if (s.page < 3) {
      EXPECT_NEAR(x(s.page + 1), 740, 1e-6);
    }
  }
}

TEST_F(SlideViewTest, JumpPlacesEveryPictureAndCleanUpEndsTouches) {
  view->jumpToImage(3);
  EXPECT_EQ(view->getImgNum(), 3);
  EXPECT_EQ(view->caption()->text(), "3 of 3");
  EXPECT_EQ(x(1), -240);
  EXPECT_EQ(x(2), -260);
  EXPECT_EQ(x(3), 220);
  view->cleanUp();
  drag(200, 300);
  EXPECT_EQ(view->getImgNum(), 3);
}

// Pictures larger than the viewable area shrink by the side that overflows most; the bars
// beside the 480 by 320 area (the test window is wider) are not part of it.
using cast_test::CastTest;

TEST_F(CastTest, SlideViewFitsLargePicturesInsideItsInsets) {
  ASSERT_GT(app->actualContentWidth(), eng::App::kContentWidth);
  auto view = game::SlideView::create(
      app.app(), {"Comments/Amazing.png", "Packs/PackCommon.png", "Coin/Coin.png"}, {}, 20, 20);
  struct Row {
    int n;
    double scale;
  };
  const Row rows[] = {{1, 480.0 / 600}, {2, 280.0 / 420}, {3, 1}};
  for (const Row& r : rows) {
    const auto& picture = view->image(static_cast<std::size_t>(r.n - 1));
    EXPECT_DOUBLE_EQ(picture->xScale(), r.scale) << r.n;
    EXPECT_DOUBLE_EQ(picture->yScale(), r.scale) << r.n;
    EXPECT_EQ(picture->y(), 140);
  }
  EXPECT_EQ(view->y(), 20 + app->screenOriginY());
}

}  // namespace
