#include "engine/display/text.h"

#include <gtest/gtest.h>

#include "engine/display/group.h"
#include "engine/display/renderer.h"
#include "tests/support/test_app.h"

using testing_support::HeadlessApp;

namespace {

// A text definition; assigned field by field, since g++ 12 warns on designated initialisers that
// leave trailing fields out.
eng::TextDef def(std::string text, std::string font, double size, double wrap = 0,
                 eng::Color color = {}) {
  eng::TextDef d;
  d.text = std::move(text);
  d.font = std::move(font);
  d.size = size;
  d.wrapWidth = wrap;
  d.color = color;
  return d;
}

// Draws one text alone, black on a transparent capture of its own box, and returns the window.
eng::PixelImage drawAlone(eng::App& app, const std::shared_ptr<eng::Text>& t) {
  app.stage().removeAll();
  t->setAnchor(0, 0);
  t->setPosition(0, 0);
  app.stage().insert(t);
  app.requestRender();
  app.step();
  return app.renderer().readPixels();
}

// The ink columns (window pixels) of the topmost inked row, and the inked x range.
struct Ink {
  int minX = 1 << 30, maxX = -1, topRow = -1, topX = -1;
};
Ink inkOf(const eng::PixelImage& px, int threshold = 128) {
  Ink ink;
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      const std::uint8_t* p = px.at(x, y);
      if (p[0] < threshold) continue;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      if (ink.topRow < 0) {
        ink.topRow = y;
        ink.topX = x;
      }
    }
  }
  return ink;
}

TEST(Text, MeasuresWrapsAndBreaksLines) {
  HeadlessApp h;
  auto one = eng::Text::create(def("Kick off", "UnitedSansRgHv", 20));
  EXPECT_GT(one->width(), 40);
  EXPECT_GT(one->height(), 18);
  EXPECT_EQ(one->lineCount(), 1);

  auto two = eng::Text::create(def("Kick\noff", "UnitedSansRgHv", 20));
  EXPECT_EQ(two->lineCount(), 2);
  EXPECT_NEAR(two->height(), one->height() * 2, 0.01);
  EXPECT_LT(two->width(), one->width());

  auto wrapped = eng::Text::create(def("the ball goes over the line and in", "system", 14, 100));
  EXPECT_GT(wrapped->lineCount(), 1);
  EXPECT_DOUBLE_EQ(wrapped->width(), 100);  // the box is the wrapping width
  for (const auto& r : wrapped->runs()) EXPECT_LE(r.x + r.width, 100.5) << r.text;

  // Changing the text lays it out again.
  wrapped->setText("short");
  EXPECT_EQ(wrapped->lineCount(), 1);
}

TEST(Text, FontMapAndBadInput) {
  HeadlessApp h;
  EXPECT_NE(eng::fontFileFor("UnitedSansRgHv").find("DejaVuSans-Bold.ttf"), std::string::npos);
  EXPECT_NE(eng::fontFileFor("UnitedItalicRgHv").find("Oblique"), std::string::npos);
  EXPECT_EQ(eng::fontFileFor("no such font"), eng::fontFileFor("system"));

  // Bad bytes become one replacement character each, good ones around them survive.
  EXPECT_EQ(eng::decodeUtf8("a\xff" "b\xe2\x82" "c\xed\xa0\x80" "d\xc0\xaf"),
            std::u32string(U"a\uFFFDb\uFFFDc\uFFFDd\uFFFD\uFFFD"));
  EXPECT_EQ(eng::encodeUtf8(eng::decodeUtf8("\xd7\xa9\xd7\x9c")), "\xd7\xa9\xd7\x9c");
  auto bad = eng::Text::create(def("ab\xff\xfe", "system", 14));
  ASSERT_EQ(bad->runs().size(), 1u);
  EXPECT_EQ(bad->runs()[0].text, "ab\xef\xbf\xbd\xef\xbf\xbd");

  for (double size : {0.0, -3.0}) {
    auto t = eng::Text::create(def("x", "system", size));
    EXPECT_DOUBLE_EQ(t->width(), 0);
    h->stage().insert(t);
  }
  auto empty = eng::Text::create(def("", "system", 14));
  EXPECT_DOUBLE_EQ(empty->width(), 0);
  h->stage().insert(empty);
  h->requestRender();
  h->step();  // nothing to draw is not an error
}

TEST(Text, ColourTintsTheCachedGlyphs) {
  HeadlessApp h;
  auto t = eng::Text::create(def("GOAL", "UnitedSansRgHv", 40, 0, eng::Color{1, 0, 0, 1}));
  Ink red = inkOf(drawAlone(h.app(), t));
  ASSERT_GE(red.maxX, 0);
  t->setColor(eng::Color{0, 1, 0, 1});
  eng::PixelImage px = drawAlone(h.app(), t);
  EXPECT_LT(inkOf(px).maxX, 0);  // no red left
  int green = 0;
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) green += px.at(x, y)[1] > 128;
  }
  EXPECT_GT(green, 50);
}

}  // namespace
