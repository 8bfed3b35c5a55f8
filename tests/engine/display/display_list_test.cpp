#include <gtest/gtest.h>

#include "engine/display/capture.h"
#include "engine/display/group.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "tests/support/test_app.h"

using testing_support::headlessConfig;
using testing_support::HeadlessApp;
using testing_support::TempDir;

namespace {

void expectPoint(eng::Point p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

void expectBounds(const eng::Bounds& b, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(b.xMin, x0, 1e-9);
  EXPECT_NEAR(b.yMin, y0, 1e-9);
  EXPECT_NEAR(b.xMax, x1, 1e-9);
  EXPECT_NEAR(b.yMax, y1, 1e-9);
}

TEST(DisplayList, TransformsComposeThroughMirroredAndRotatedGroups) {
  HeadlessApp h;
  auto outer = eng::Group::create();
  outer->setPosition(100, 50);
  outer->setRotation(90);  // clockwise on screen: local +x points down
  auto inner = eng::Group::create();
  inner->setPosition(10, 0);
  inner->setScale(-2, 1);  // mirrored and stretched
  auto rect = eng::Rect::create(5, 0, 4, 2);
  rect->setAnchor(0, 0);
  h->stage().insert(outer);
  outer->insert(inner);
  inner->insert(rect);

  // rect (0,0) -> inner (5,0) -> scaled (-10,0) -> +10 = (0,0) in outer -> rotated (0,0) -> +pos.
  expectPoint(rect->localToContent({0, 0}), 100, 50);
  // rect (4,0) -> inner (9,0) -> (-18,0) -> (-8,0) -> rotated 90: (0,-8) -> (100,42).
  expectPoint(rect->localToContent({4, 0}), 100, 42);
  // rect (0,2) -> (5,2) -> (-10,2) -> (0,2) -> rotated: (-2,0) -> (98,50).
  expectPoint(rect->localToContent({0, 2}), 98, 50);
  expectBounds(rect->contentBounds(), 98, 42, 100, 50);
  expectBounds(outer->contentBounds(), 98, 42, 100, 50);
  // Content points map back into the object.
  expectPoint(rect->contentToLocal({99, 46}), 2, 1);
  EXPECT_TRUE(rect->hitTest({99, 46}));
  EXPECT_FALSE(rect->hitTest({101, 46}));

  // A group's own box holds its children as they stand in it; in its parent the mirror shows.
  expectBounds(inner->localBounds(), 5, 0, 9, 2);
  expectBounds(inner->parentBounds(), -8, 0, 0, 2);
}

TEST(DisplayList, RemovedObjectsStayHarmless) {
  HeadlessApp h;
  auto group = eng::Group::create();
  auto child = eng::Rect::create(10, 10, 20, 20);
  group->insert(child);
  h->stage().insert(group);
  EXPECT_TRUE(child->isOnStage());

  group->removeSelf();
  group->removeSelf();  // twice is fine
  EXPECT_FALSE(child->isOnStage());
  child->setPosition(30, 40);
  child->setAlpha(0.5);
  EXPECT_FALSE(child->contentBounds().empty());
  eng::toFront(*child);
  child->removeSelf();
  EXPECT_EQ(group->numChildren(), 0u);
  child->removeSelf();
  eng::toBack(*child);
  EXPECT_EQ(child->parent(), nullptr);

  // A group cannot go inside its own subtree.
  auto a = eng::Group::create(), b = eng::Group::create();
  a->insert(b);
  b->insert(a);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST(DisplayList, ObjectsMayOutliveTheirApp) {
  std::shared_ptr<eng::Rect> rect;
  std::shared_ptr<eng::Text> text;
  {
    HeadlessApp h;
    rect = eng::Rect::create(0, 0, 5, 5);
    eng::TextDef def;
    def.text = "held";
    text = eng::Text::create(def);
    h->stage().insert(rect);
    h->stage().insert(text);
    h->requestRender();
    h->step();  // the text now holds a texture of this app's renderer
  }
  rect->setX(3);
  EXPECT_EQ(rect->parent(), nullptr);
  text->setText("still held");
  EXPECT_DOUBLE_EQ(text->width(), 0);  // no app, no fonts: nothing to measure
  // A new app draws the old text with its own renderer.
  HeadlessApp h;
  h->stage().insert(text);
  h->requestRender();
  h->step();
  EXPECT_GT(text->width(), 0);
}

// Reads a captured PNG back.
eng::PixelImage readBack(const std::filesystem::path& file) {
  eng::PixelImage img = eng::readImageFile(file);
  EXPECT_FALSE(img.empty()) << file;
  return img;
}

TEST(Capture, WindowAndContentPicturesShowShapesWhereTheyStand) {
  HeadlessApp h;
  // A red square at content (100..140, 60..100) and a white-to-black gradient in a band on the
  // right (300..400, 100..300).
  auto red = eng::Rect::create(100, 60, 40, 40);
  red->setAnchor(0, 0);
  red->setFillColor(eng::Color{1, 0, 0, 1});
  auto grad = eng::Rect::create(300, 100, 100, 200);
  grad->setAnchor(0, 0);
  grad->setFill(eng::Paint::vertical(eng::Color{1, 1, 1, 1}, eng::Color{0, 0, 0, 1}));
  // Something wholly in the left margin: on the window picture, never in the content one.
  auto margin = eng::Rect::create(-20, 160, 20, 20);
  margin->setFillColor(eng::Color{0, 0, 1, 1});
  for (auto& o : {red, grad, margin}) h->stage().insert(o);

  TempDir out;
  ASSERT_TRUE(h->captureScreen(out.path() / "window.png"));
  eng::PixelImage win = readBack(out.path() / "window.png");
  ASSERT_EQ(win.width, 1136);
  ASSERT_EQ(win.height, 640);
  // The letterbox at 1136x640: scale 2, content starting 88 pixels in.
  auto wpx = [&](double cx, double cy) { return win.at(88 + static_cast<int>(cx * 2), static_cast<int>(cy * 2)); };
  EXPECT_EQ(wpx(120, 80)[0], 255);
  EXPECT_EQ(wpx(120, 80)[1], 0);
  EXPECT_EQ(wpx(150, 80)[0], 0);  // just right of the square
  EXPECT_GT(wpx(350, 105)[0], 240);
  EXPECT_NEAR(wpx(350, 200)[0], 128, 8);
  EXPECT_LT(wpx(350, 295)[0], 15);
  EXPECT_GT(wpx(-20, 160)[2], 240);  // the margin shows content

  ASSERT_TRUE(eng::captureContent(h.app(), out.path() / "result.png"));
  eng::PixelImage c = readBack(out.path() / "result.png");
  ASSERT_EQ(c.width, 480);
  ASSERT_EQ(c.height, 320);
  EXPECT_EQ(c.at(120, 80)[0], 255);
  EXPECT_EQ(c.at(120, 80)[3], 255);
  EXPECT_EQ(c.at(50, 50)[3], 0);  // the background is transparent
  EXPECT_EQ(c.at(0, 170)[3], 0);  // the margin's square is not in the picture
  EXPECT_GT(c.at(350, 102)[0], 240);
  EXPECT_NEAR(c.at(350, 200)[0], 128, 8);
  EXPECT_LT(c.at(350, 298)[0], 15);

  // The window is drawn with its letterbox again afterwards.
  ASSERT_TRUE(h->captureScreen(out.path() / "again.png"));
  win = readBack(out.path() / "again.png");
  EXPECT_EQ(wpx(120, 80)[0], 255);

  // A file cannot go under a file: a warning and false, not a crash.
  EXPECT_FALSE(eng::captureContent(h.app(), out.path() / "again.png" / "x.png"));
}

}  // namespace
