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

// Right to left: what a left-to-right toy would get wrong.
TEST(TextRightToLeft, FirstLogicalHebrewLetterIsDrawnRightmost) {
  HeadlessApp h;
  // Lamed, then alef: only the lamed rises above the others, so the topmost ink shows where the
  // first letter went.
  auto t = eng::Text::create(def("\u05DC\u05D0", "UnitedSansRgHv", 60));
  Ink ink = inkOf(drawAlone(h.app(), t));
  ASSERT_GE(ink.maxX, 0);
  EXPECT_GT(ink.topX, (ink.minX + ink.maxX) / 2);
  ASSERT_EQ(t->runs().size(), 1u);
  EXPECT_TRUE(t->runs()[0].rightToLeft);

  // The same letters reversed put the lamed on the left.
  auto rev = eng::Text::create(def("\u05D0\u05DC", "UnitedSansRgHv", 60));
  Ink r = inkOf(drawAlone(h.app(), rev));
  EXPECT_LT(r.topX, (r.minX + r.maxX) / 2);
}

TEST(TextRightToLeft, HebrewWithDigitsKeepsTheNumberInOrderOnTheLeft) {
  HeadlessApp h;
  // "shalom 123": a right-to-left line, so the number stands left of the word and reads 123.
  auto t = eng::Text::create(def("\u05E9\u05DC\u05D5\u05DD 123", "UnitedSansRgHv", 20));
  const auto& runs = t->runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "123");
  EXPECT_FALSE(runs[0].rightToLeft);
  EXPECT_TRUE(runs[1].rightToLeft);
  EXPECT_LT(runs[0].x, runs[1].x);
  EXPECT_NEAR(runs[1].x + runs[1].width, t->width(), 0.5);

  // Inside a left-to-right line a Hebrew word stays where it was written.
  auto mixed = eng::Text::create(def("goal \u05E9\u05DC\u05D5\u05DD now", "system", 20));
  std::string visual;
  for (const auto& r : mixed->runs()) visual += r.rightToLeft ? "[rtl]" : r.text;
  EXPECT_EQ(visual, "goal [rtl] now");
}

TEST(TextRightToLeft, WrappedHebrewStartsAtTheTopRight) {
  HeadlessApp h;
  std::string word1 = "\u05E8\u05D0\u05E9\u05D5\u05DF";  // "first"
  std::string rest = " \u05E9\u05E0\u05D9 \u05E9\u05DC\u05D9\u05E9\u05D9 \u05E8\u05D1\u05D9\u05E2\u05D9";
  auto t = eng::Text::create(def(word1 + rest, "system", 16, 90));
  ASSERT_GT(t->lineCount(), 1);
  // Line 0 is one right-to-left run; its logical start is the first word, drawn at the right.
  const auto& first = t->runs().front();
  EXPECT_EQ(first.line, 0);
  EXPECT_EQ(first.text.rfind(word1, 0), 0u);
  EXPECT_TRUE(first.rightToLeft);
}

TEST(TextRightToLeft, ArabicIsShapedAndFallsBackFromTheObliqueFace) {
  HeadlessApp h;
  // "bayt": joined initial, medial and final forms are far narrower than the isolated letters.
  auto word = eng::Text::create(def("\u0628\u064A\u062A", "UnitedSansRgHv", 30));
  double isolated = 0;
  for (const char* letter : {"\u0628", "\u064A", "\u062A"}) {
    isolated += eng::Text::create(def(letter, "UnitedSansRgHv", 30))->width();
  }
  EXPECT_LT(word->width(), isolated * 0.8);

  // The italic heavy face has no Arabic: the run is drawn with the upright bold face instead.
  auto italic = eng::Text::create(def("\u0628\u064A\u062A 7", "UnitedItalicRgHv", 30));
  bool fellBack = false;
  for (const auto& r : italic->runs()) {
    if (r.rightToLeft) fellBack = r.fontFile.find("DejaVuSans-Bold.ttf") != std::string::npos;
  }
  EXPECT_TRUE(fellBack);
  EXPECT_NEAR(italic->width(), word->width() + eng::Text::create(def(" 7", "UnitedItalicRgHv", 30))->width(), 3);
}

}  // namespace
