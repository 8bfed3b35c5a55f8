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
  // The game's faces are narrow: they take DejaVu's condensed faces.
  const std::pair<const char*, const char*> faces[] = {
      {"UnitedSansRgHv", "/DejaVuSansCondensed-Bold.ttf"},
      {"UnitedItalicRgHv", "/DejaVuSansCondensed-BoldOblique.ttf"},
      {"UnitedSansRgStencil", "/DejaVuSansCondensed-Bold.ttf"},
      {"troika", "/DejaVuSerifCondensed-Bold.ttf"},
      {"system", "/DejaVuSans.ttf"},
  };
  for (const auto& [name, file] : faces) {
    const std::string path = eng::fontFileFor(name);
    EXPECT_EQ(path.substr(path.rfind('/')), file) << name;
  }
  EXPECT_EQ(eng::fontFileFor("no such font"), eng::fontFileFor("system"));

  // Bad bytes become one replacement character each, good ones around them survive.
  EXPECT_EQ(eng::decodeUtf8("a\xff"
                            "b\xe2\x82"
                            "c\xed\xa0\x80"
                            "d\xc0\xaf"),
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
  std::string rest =
      " \u05E9\u05E0\u05D9 \u05E9\u05DC\u05D9\u05E9\u05D9 \u05E8\u05D1\u05D9\u05E2\u05D9";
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

  // The italic heavy face has no Arabic: the run is drawn with the upright face of the same
  // width and weight instead.
  auto italic = eng::Text::create(def("\u0628\u064A\u062A 7", "UnitedItalicRgHv", 30));
  bool fellBack = false;
  for (const auto& r : italic->runs()) {
    if (r.rightToLeft) fellBack = r.fontFile.ends_with("/DejaVuSansCondensed-Bold.ttf");
  }
  EXPECT_TRUE(fellBack);
  EXPECT_NEAR(italic->width(),
              word->width() + eng::Text::create(def(" 7", "UnitedItalicRgHv", 30))->width(), 3);
}

TEST(TextRightToLeft, TheSerifFaceFallsBackForHebrewAndArabic) {
  HeadlessApp h;
  // The figures' serif face has neither script; its runs take the condensed bold sans face.
  for (const char* word : {"\u05E9\u05DC\u05D5\u05DD", "\u0628\u064A\u062A"}) {
    auto t = eng::Text::create(def(std::string(word) + ": 12", "troika", 20));
    bool rtl = false;
    for (const auto& r : t->runs()) {
      if (!r.rightToLeft) continue;
      rtl = true;
      EXPECT_TRUE(r.fontFile.ends_with("/DejaVuSansCondensed-Bold.ttf")) << r.fontFile;
    }
    EXPECT_TRUE(rtl);
  }
}

// A word wider than its wrapping width stands alone on its line and is drawn whole, spilling
// past the box on the side its alignment leaves open.
TEST(TextFit, AWordWiderThanItsWrapWidthIsDrawnWhole) {
  HeadlessApp h;
  const double wrap = 100;
  struct Case {
    eng::TextAlign align;
    double spillLeft, spillRight;  // share of the overflow past each side
  };
  for (const Case& c : {Case{eng::TextAlign::Left, 0, 1}, Case{eng::TextAlign::Center, 0.5, 0.5},
                        Case{eng::TextAlign::Right, 1, 0}}) {
    eng::TextDef d = def("1,234,567", "UnitedSansRgHv", 60, wrap);
    d.align = c.align;
    auto t = eng::Text::create(d);
    t->setAnchor(0, 0);
    const double over = t->drawnWidth() - wrap;
    ASSERT_GT(over, 50);
    EXPECT_DOUBLE_EQ(t->width(), wrap);  // the box stays the wrapping width
    // The ink lies within the glyphs' side bearings of the drawn line's ends.
    const eng::Bounds ink = t->inkBounds();
    EXPECT_NEAR(ink.xMin, -over * c.spillLeft, 12) << static_cast<int>(c.align);
    EXPECT_NEAR(ink.xMax, wrap + over * c.spillRight, 12) << static_cast<int>(c.align);
  }

  // On the screen too: centred on the content centre, the whole number shows around it.
  auto t = eng::Text::create(def("1,234,567", "UnitedSansRgHv", 60, wrap, eng::Color{1, 1, 1, 1}));
  h->stage().removeAll();
  t->setPosition(240, 160);
  h->stage().insert(t);
  h->requestRender();
  h->step();
  const Ink ink = inkOf(h->renderer().readPixels());
  const double scale = h->contentScale();
  const double centre = (240 - h->screenOriginX()) * scale;
  EXPECT_NEAR((ink.maxX - ink.minX) / scale, t->drawnWidth(), 12);
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, centre, 3 * scale);
}

TEST(TextFit, TextsShrinkToTheLargestSizeThatFitsTheirBox) {
  HeadlessApp h;
  const double unit = 1 / h->contentScale();  // one pixel of font size

  // One line wider than its box: drawn at the largest size that fits, one pixel more would not.
  eng::TextDef wide = def("Pacchetti speciali", "UnitedItalicRgHv", 64);
  wide.fitWidth = 200;
  auto t = eng::Text::create(wide);
  EXPECT_LE(t->drawnWidth(), 200);
  EXPECT_DOUBLE_EQ(t->width(), t->drawnWidth());
  EXPECT_LT(t->drawnSize(), 64);
  EXPECT_GT(eng::Text::create(def(wide.text, wide.font, t->drawnSize() + unit))->width(), 200);

  // A wrapped line kept to one line's height: it shrinks until it no longer wraps.
  const double oneLine = eng::Text::create(def(" ", "troika", 20))->height();
  eng::TextDef line = def("Punteggio medio: 80037", "troika", 20, 180);
  ASSERT_GT(eng::Text::create(line)->lineCount(), 1);
  line.fitHeight = oneLine;
  auto fitted = eng::Text::create(line);
  EXPECT_EQ(fitted->lineCount(), 1);
  EXPECT_LE(fitted->height(), oneLine);
  EXPECT_LE(fitted->drawnWidth(), 180);
  EXPECT_GT(fitted->drawnSize(), 14);  // a little smaller, not halved

  // A text that fits keeps its size; a new text is fitted again.
  eng::TextDef small = def("Play", "UnitedItalicRgHv", 64);
  small.fitWidth = 400;
  auto roomy = eng::Text::create(small);
  EXPECT_DOUBLE_EQ(roomy->drawnSize(), 64);
  roomy->setText("Play Play Play Play Play");
  EXPECT_LT(roomy->drawnSize(), 64);
  EXPECT_LE(roomy->width(), 400);
}

}  // namespace
