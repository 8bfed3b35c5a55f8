/*
 * Paints the picture for a manifest entry, choosing what to draw from the entry's kind and path.
 * paintCanvas sends animation sheets to paintSheet, images that belong to a skeleton to paintPart
 * and the rest to paintNamed, which tries its path tests from top to bottom, then the table of
 * buttons and icons, and at last draws a labelled tile. The painters build a Canvas and return it
 * by value, and the tables they read here are constant, so several threads can paint at once.
 * Colours without a fixed choice come from a hash of the name, which keeps them the same from run
 * to run.
 */
#include "tools/assetgen/images.h"

#include <cmath>
#include <functional>
#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/pictograms.h"
#include "tools/assetgen/skeletons.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979;

// rfind with position 0 can match only at the start, so it does not search the whole string.
bool startsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }
bool endsWith(const std::string& s, std::string_view p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}
bool contains(const std::string& s, std::string_view p) { return s.find(p) != std::string::npos; }

// The file name without folder and extension, for labels.
std::string stem(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last dot counts, so a name with a dot inside keeps its first part; a name without a
  // dot is returned whole.
  std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A stable colour per text, so unrelated pictures differ.
Rgba hashColour(const std::string& s) {
  // This is the 32-bit FNV-1a hash. It is written out because std::hash may differ between
  // libraries, and the colours must not. Reading the bytes as unsigned char keeps the result the
  // same where char is signed.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  // Each channel takes a different part of the hash and lands in 60 to 219, clear of both black
  // and white.
  return Rgba{static_cast<std::uint8_t>(60 + h % 160), static_cast<std::uint8_t>(60 + (h >> 8) % 160),
              static_cast<std::uint8_t>(60 + (h >> 16) % 160), 255};
}

void centredLabel(Canvas& c, const std::string& text, double cx, double cy, double w, double h, Rgba fill) {
  // fitScale has only the height to stop it when the text is empty, and there is nothing to draw.
  if (text.empty()) return;
  int scale = Canvas::fitScale(text, w, h);
  c.label(text, cx, cy, scale, fill, kInk);
}

// A glossy button: gradient body, dark outline, label. Pressed twins are darker.
Canvas button(int w, int h, Rgba colour, const std::string& label, bool pressed = false, bool disabled = false) {
  Canvas c(w, h);
  // Grey is set before the darkening, so a button that is both disabled and pressed comes out as a
  // darker grey.
  if (disabled) colour = {130, 130, 130, 255};
  if (pressed) colour = colour.shade(0.7);
  // The corner radius and rim follow the height: at 120 they are 36 and 7.2. The rim does not go
  // below 2 pixels.
  double r = h * 0.3, t = std::max(2.0, h * 0.06);
  c.roundRect(0, 0, w, h, r, kInk, kInk, 0);
  // Laid over the full dark shape, t smaller on each side, so a dark rim remains. Taking t from
  // the radius too keeps the rim's width even round the corners.
  c.roundRect(t, t, w - 2 * t, h - 2 * t, r - t, colour, colour, 0);
  // The gloss is a plain rectangle over the upper part, set in by 2t to stay within the rim.
  c.gradientRect(t * 2, t * 2, w - 4 * t, (h - 4 * t) * 0.45, colour.shade(1.35), colour.shade(1.1));
  // A pressed button's label sits half a rim lower, as if pushed in.
  centredLabel(c, label, w / 2.0, h / 2.0 + (pressed ? t / 2 : 0), w * 0.8, h * 0.5, disabled ? Rgba{200, 200, 200, 255} : kWhite);
  return c;
}

Canvas panel(int w, int h, Rgba colour) {
  Canvas c(w, h);
  double t = std::max(3.0, std::min(w, h) * 0.03);
  // The outline is 3 % of the shorter side but at least 3 pixels, so it still shows on small
  // panels.
  c.roundRect(0, 0, w, h, std::min(w, h) * 0.08, colour, kInk, t);
  // Ends in the panel's own colour, so the lit band has no visible lower edge.
  c.gradientRect(t * 2, t * 2, w - 4 * t, h * 0.18, colour.shade(1.25), colour);
  return c;
}

// A picture drawn smaller in the middle of a clear canvas of w x h: the screens scale some
// buttons to a share of the screen that leaves no room between neighbours, so their art keeps
// clear of the picture's edges.
Canvas inset(const Canvas& art, int w, int h) {
  Canvas c(w, h);
  // Centres by whole pixels; an odd one left over goes to the right or bottom. Art 200 wide on a
  // 400 canvas starts at 100.
  c.paste(art, (w - art.width()) / 2, (h - art.height()) / 2);
  return c;
}

// The share of their picture's width these buttons' art takes: Share and Packs (a quarter of
// the screen each, 120 units either side of the middle) and Main menu (28 %, between them);
// the pause and mute buttons, 7 % of the screen wide and 37 units apart.
double artShare(const std::string& key) {
  // paintNamed applies the share to the width of a flat button but to both sides of a disc, which
  // has to stay round. At 0.72 an 80-pixel disc is drawn 58 wide. Keys not listed fill their
  // picture.
  if (key == "EGShare" || key == "EGPacks") return 0.5;
  if (key == "EGMainMenu") return 0.75;
  if (key == "PauseBtn" || key == "Mute" || key == "UnMute") return 0.72;
  return 1;
}

Canvas iconDisc(int w, int h, Rgba colour, const std::string& label) {
  Canvas c(w, h);
  // One pixel short of the edge, which leaves room for the soft rim.
  double r = std::min(w, h) / 2.0 - 1;
  c.ellipse(w / 2.0, h / 2.0, r, r, colour, kInk, std::max(2.0, r * 0.1));
  // A translucent highlight at the upper left. It is painted before the label so that the label
  // stays clear.
  c.fillEllipse(w / 2.0 - r * 0.3, h / 2.0 - r * 0.35, r * 0.35, r * 0.2, colour.shade(1.5).withAlpha(140));
  centredLabel(c, label, w / 2.0, h / 2.0, r * 1.3, r * 1.1, kWhite);
  return c;
}

// A field's layered backdrop row. `kind` picks the motif; every motif repeats a whole number of
// times across the width so copies placed side by side join without a seam.
Canvas fieldLayer(int w, int h, const std::string& kind, Rgba a, Rgba b) {
  Canvas c(w, h);
  // Fills from a sine curve down to the bottom, column by column, with a darker two-pixel crest. A
  // whole number of periods brings the curve back to its first height at x = w whatever the phase,
  // which is what makes the copies join.
  auto wave = [&](double baseY, double amp, int periods, Rgba col, double phase = 0) {
    for (int x = 0; x < w; ++x) {
      double y = baseY + amp * std::sin(2 * kPi * periods * x / w + phase);
      c.fillRect(x, y, 1, h - y, col);
      c.fillRect(x, y, 1, 2, col.shade(0.7));
    }
  };
  if (kind == "sky") {
    c.gradientRect(0, 0, w, h, a, b);
    for (int i = 0; i < 4; ++i) {  // clouds, spaced evenly
      // At a width of 512 the centres are 64, 192, 320 and 448, in turn at 0.25 and 0.4 of the
      // height. No cloud reaches a side edge, so none is cut at the join.
      double cx = (i + 0.5) * w / 4.0, cy = h * (0.25 + 0.15 * (i % 2));
      c.fillEllipse(cx, cy, 34, 12, kWhite.withAlpha(200));
      c.fillEllipse(cx + 20, cy - 8, 22, 12, kWhite.withAlpha(200));
    }
  } else if (kind == "stands") {
    c.gradientRect(0, 0, w, h * 0.3, a.shade(1.5), a.shade(1.2));
    // Five rows of 0.14 h start at 0.3 h and so end exactly at the bottom. A change to one of
    // these numbers needs a change to the others.
    for (int row = 0; row < 5; ++row) {
      double y = h * 0.3 + row * h * 0.14;
      c.fillRect(0, y, w, h * 0.14, row % 2 ? b : b.shade(0.85));
      for (int x = 6; x < w; x += 12) {  // the crowd, one head every 12 pixels
        // The colour comes from the head's place, not from a random source, so the crowd is the
        // same in each run. As row stays below 7, no two heads share a number.
        Rgba fan = hashColour(std::to_string(x * 7 + row));
        c.fillEllipse(x, y + 5, 4, 4, fan);
      }
    }
    // The roof's edge and its posts come after the seats and lie over the first row. At a width of
    // 600 the posts are centred on 75, 225, 375 and 525.
    c.fillRect(0, h * 0.3 - 8, w, 8, a.shade(0.6));
    for (int x = 0; x < w; x += w / 4) c.fillRect(x + w / 8.0 - 3, 0, 6, h * 0.3, a.shade(0.5));
  } else if (kind == "hills") {
    wave(h * 0.35, h * 0.12, 2, a);
    // The nearer range is painted second, so it covers the foot of the one behind.
    wave(h * 0.55, h * 0.1, 3, b, 1.0);
  } else if (kind == "grass") {
    c.fillRect(0, 0, w, h, a);
    // A stripe pair is 32 wide, so the width should be a multiple of 32 for the pattern to carry
    // on across the join; 512 holds 16 pairs.
    for (int x = 0; x < w; x += 32) c.fillRect(x, 0, 16, h, b);  // mowing stripes
    c.fillRect(0, 0, w, 3, a.shade(0.7));
  } else if (kind == "front") {
    // Sixteen periods over 512 pixels make a ripple every 32, which reads as an uneven turf edge.
    wave(h * 0.3, 3, 16, a);
    c.fillRect(0, h * 0.55, w, h * 0.45, b);
    for (int x = 0; x < w; x += 16) c.fillRect(x, h * 0.3 + 6, 2, 8, b.shade(0.8));
  } else if (kind == "goal") {
    // A single goal in the middle; the rest of the row stays clear, so what lies behind it shows.
    // Neither of the row's colours is used.
    double gx = w / 2.0, gw = 90;
    c.strokeRect(gx - gw / 2, 4, gw, h - 4, 4, kWhite);
    // The net's lines are thin and partly transparent, so the scene shows through them.
    for (double x = gx - gw / 2 + 10; x < gx + gw / 2; x += 10) c.line({x, 8}, {x, h - 1.0}, 1, kWhite.withAlpha(120));
    for (double y = 14; y < h; y += 10) c.line({gx - gw / 2 + 4, y}, {gx + gw / 2 - 4, y}, 1, kWhite.withAlpha(120));
  } else if (kind == "peaks") {
    for (int i = 0; i < 3; ++i) {
      // The peaks stand w / 3 apart with half a base of w / 4, so neighbours overlap. The outer
      // two are cut at the picture's sides at equal heights, which lets copies meet.
      double cx = (i + 0.5) * w / 3.0;
      c.polygon({{cx - w / 4.0, h * 1.0}, {cx, h * 0.1}, {cx + w / 4.0, h * 1.0}}, a, a.shade(0.6), 2);
      // The snow cap shares the peak's tip but is narrower than the slopes, so it stays inside the
      // mountain.
      c.fillPolygon({{cx - 22, h * 0.1 + 30}, {cx, h * 0.1}, {cx + 22, h * 0.1 + 30}}, kWhite);
    }
  } else if (kind == "bergs") {
    for (int i = 0; i < 2; ++i) {
      double cx = (i + 0.5) * w / 2.0;
      c.polygon({{cx - 60, h - 1.0}, {cx - 30, h * 0.2}, {cx + 10, h * 0.35}, {cx + 50, h * 0.1}, {cx + 70, h - 1.0}},
                a, a.shade(0.7), 2);
    }
    // The water strip comes last and hides the feet of the bergs.
    c.fillRect(0, h - 6, w, 6, b);
  } else if (kind == "castle") {
    double cx = w / 2.0, base = h;
    // Painted from back to front: the wall, then three towers with roofs over it, then the windows
    // and the gate on top of both.
    c.polygon({{cx - 120, base}, {cx - 120, h * 0.45}, {cx + 120, h * 0.45}, {cx + 120, base}}, a, kInk, 2);
    for (int t = -1; t <= 1; ++t) {
      double tx = cx + t * 110;
      c.polygon({{tx - 22, base}, {tx - 22, h * 0.25}, {tx + 22, h * 0.25}, {tx + 22, base}}, a.shade(0.9), kInk, 2);
      c.polygon({{tx - 28, h * 0.25}, {tx, h * 0.05}, {tx + 28, h * 0.25}}, b, kInk, 2);
    }
    for (int i = -3; i <= 3; ++i) c.fillRect(cx + i * 28 - 6, h * 0.55, 12, 18, kInk.withAlpha(200));
    c.fillRect(cx - 18, base - 40, 36, 40, kInk);
  } else if (kind == "floor") {
    c.fillRect(0, 0, w, h, a);
    for (int y = 0; y < h; y += 16) {
      // Odd rows start half a slab in, which gives the bonded look: rows at y 16, 48 and so on
      // begin at x 16.
      for (int x = (y / 16) % 2 ? 16 : 0; x < w; x += 32) c.strokeRect(x, y, 32, 16, 1, b);
    }
  } else if (kind == "dunes") {
    wave(h * 0.3, h * 0.15, 2, a);
    // The second ridge has three waves against two and a shifted phase, so the two crests do not
    // run in step.
    wave(h * 0.6, h * 0.1, 3, b, 2.0);
    for (int i = 0; i < 2; ++i) {  // cacti: a rounded trunk with two raised arms
      const Rgba green{40, 140, 60, 255}, dark{25, 95, 40, 255};
      // The trunk starts at a fixed share of the height, not on the curve, and ends below the
      // nearer ridge's line.
      const double x = (i + 0.5) * w / 2.0, top = h * 0.3, bottom = h * 0.78;
      c.roundRect(x - 6, top, 12, bottom - top, 6, green, dark, 1.5);
      c.roundRect(x - 20, top + 18, 16, 7, 3, green, dark, 1.5);
      c.roundRect(x - 20, top + 6, 7, 19, 3.5, green, dark, 1.5);
      c.roundRect(x + 4, top + 26, 15, 7, 3, green, dark, 1.5);
      c.roundRect(x + 12, top + 12, 7, 21, 3.5, green, dark, 1.5);
    }
  } else if (kind == "stadium") {
    c.polygon({{0, h - 1.0}, {w * 0.05, h * 0.2}, {w * 0.95, h * 0.2}, {w * 1.0, h - 1.0}}, a, kInk, 2);
    for (int x = 10; x < w; x += 20) c.fillRect(x, h * 0.3, 10, h * 0.5, b);
    // Two floodlights, at a quarter and three quarters of the width, standing on the roof line at
    // 0.2 h.
    for (int x = w / 4; x < w; x += w / 2) {
      c.fillRect(x - 2, 0, 4, h * 0.2, kInk);
      c.fillRect(x - 14, 0, 28, 10, {255, 255, 200, 255});
    }
  }
  // A kind that matches none of the names above gives a fully clear picture, so the names in
  // kFieldRows must be spelt as they are here.
  return c;
}

// A field's shop picture: its sky, its ground and what stands on it.
Canvas fieldIcon(const std::string& field) {
  Canvas c(140, 100);
  Rgba sky{120, 170, 230, 255}, ground{70, 160, 60, 255};
  // The fragments are matched as the file names spell them, "Deasert" included. A field that
  // matches none keeps the blue sky, the green ground and the goal below.
  if (contains(field, "Icy")) sky = {150, 200, 245, 255}, ground = {220, 240, 255, 255};
  if (contains(field, "Deasert")) sky = {250, 180, 100, 255}, ground = {230, 180, 100, 255};
  if (contains(field, "Castle")) sky = {130, 120, 170, 255}, ground = {120, 110, 110, 255};
  if (contains(field, "Eagle")) sky = {60, 110, 190, 255}, ground = {90, 170, 60, 255};
  c.roundRect(0, 0, 140, 100, 12, sky, kInk, 3);
  if (contains(field, "Icy")) {
    c.polygon({{20, 66}, {45, 22}, {70, 66}}, kWhite, {90, 140, 200, 255}, 2);
  } else if (contains(field, "Deasert")) {
    // A dune and a cactus with an arm raised on each side.
    const Rgba green{40, 140, 60, 255}, dark{25, 95, 40, 255};
    c.fillEllipse(100, 66, 50, 16, {215, 160, 85, 255});
    c.roundRect(62, 20, 14, 48, 7, green, dark, 1.5);
    c.roundRect(48, 40, 18, 8, 4, green, dark, 1.5);
    c.roundRect(48, 28, 8, 20, 4, green, dark, 1.5);
    c.roundRect(72, 34, 18, 8, 4, green, dark, 1.5);
    c.roundRect(82, 22, 8, 20, 4, green, dark, 1.5);
  } else if (contains(field, "Castle")) {
    c.polygon({{40, 66}, {40, 34}, {100, 34}, {100, 66}}, {150, 140, 150, 255}, kInk, 2);
    c.polygon({{34, 34}, {50, 16}, {66, 34}}, {170, 40, 50, 255}, kInk, 2);
    c.polygon({{74, 34}, {90, 16}, {106, 34}}, {170, 40, 50, 255}, kInk, 2);
  } else if (contains(field, "Eagle")) {
    c.polygon({{10, 66}, {50, 18}, {90, 66}}, {80, 120, 90, 255}, kInk, 2);
    c.polygon({{60, 66}, {95, 30}, {130, 66}}, {70, 105, 80, 255}, kInk, 2);
  } else {
    goalFrame(c, 70, 48, 36);
  }
  // Painted after the motif, so the ground hides everything below y 62 and the shapes that reach y
  // 66 look planted in it.
  c.roundRect(3, 62, 134, 35, 10, ground, ground, 0);
  // The ground and the motif may have covered parts of the border, so the frame is drawn once more
  // with a clear middle.
  c.roundRect(0, 0, 140, 100, 12, kClear, kInk, 3);
  return c;
}

// The four skill rows' icons: speed lines, a goal, a ball at the foot, a flame.
Canvas skillIcon(const std::string& name) {
  // The empty label leaves the disc free for the sign. A name that starts with none of the three
  // words gets the flame.
  Canvas c = iconDisc(120, 120, hashColour(name), "");
  const double r = 46;
  if (startsWith(name, "Speed")) {
    // Each line is 18 lower and 6 further right than the one before, which slants the group
    // towards the ball.
    for (int i = 0; i < 3; ++i) c.line({22.0 + i * 6, 42.0 + i * 18}, {70.0 + i * 6, 42.0 + i * 18}, 6, kWhite);
    football(c, 86, 60, 16, kWhite, kInk, 0);
  } else if (startsWith(name, "Attack")) {
    goalFrame(c, 60, 60, r);
  } else if (startsWith(name, "Skill")) {
    kickArc(c, 60, 60, r, false);
  } else {
    flame(c, 60, 60, r);
  }
  return c;
}

// A category tab: a tile with the category's sign (shirt, ball, field, flame, cards). Its
// shape is wide and low, as the tabs stand 40 units apart down the left edge.
Canvas shopTab(const std::string& category) {
  const int w = 84, h = 58;
  Canvas c = button(w, h, hashColour(category), "");
  // The sign's radius follows the tab's height, its shorter side: 58 gives about 21.
  const double cx = w / 2.0, cy = h / 2.0, r = h * 0.36;
  if (category == "skins") {
    shirt(c, cx, cy, r, {220, 50, 50, 255});
  } else if (category == "balls") {
    football(c, cx, cy, r * 0.9, kWhite, kInk, 0);
  } else if (category == "fields") {
    goalFrame(c, cx, cy, r * 1.1);
  } else if (category == "boosts") {
    flame(c, cx, cy, r);
  } else {
    // cardFan returns a picture of its own, so it is pasted with its middle on the tab's. With r
    // near 21 it is 50 x 45 and starts at (17, 6). Any category not named above ends up here.
    Canvas fan = cardFan(static_cast<int>(r * 2.4), static_cast<int>(r * 2.2));
    c.paste(fan, static_cast<int>(cx - fan.width() / 2.0), static_cast<int>(cy - fan.height() / 2.0));
  }
  return c;
}

// The kick-over lesson: the hero at the left, a kid in the way, and the ball's path lifted
// over the kid's head by a kick from the left pad's high leg.
Canvas kickOverLesson(int w, int h) {
  Canvas c = panel(w, h, {60, 140, 60, 255});
  // The line the figures stand on. Heights are taken upwards from it, so moving it moves the whole
  // scene.
  const double ground = h * 0.84;
  c.fillRect(8, ground, w - 16, h * 0.1, {50, 120, 45, 255});
  player(c, w * 0.18, ground, h * 0.55, {220, 50, 50, 255});
  player(c, w * 0.6, ground, h * 0.36, {250, 200, 40, 255});  // the kid
  // In a picture 180 high the arrow's middle point is at about y 22, while the kid's head ends
  // near y 86, so the path clearly passes over him.
  moveArrow(c, {w * 0.27, ground - h * 0.12}, {w * 0.55, h * 0.12}, {w * 0.86, ground - h * 0.2},
            h * 0.035, kGold);
  // The ball sits near the arrow's tail, at the same height, and is painted after it so that it
  // stays whole.
  football(c, w * 0.3, ground - h * 0.12, h * 0.07, kWhite, kInk, 0);
  return c;
}

// The jump-over lesson: both thumbs down at once make the hero leap a barrel with the ball.
Canvas jumpOverLesson(int w, int h) {
  Canvas c = panel(w, h, {60, 140, 60, 255});
  const double ground = h * 0.84;
  c.fillRect(8, ground, w - 16, h * 0.1, {50, 120, 45, 255});
  c.roundRect(w * 0.5 - 16, ground - 40, 32, 40, 5, {110, 120, 130, 255}, kInk, 2);  // the barrel
  for (double y : {ground - 30, ground - 12}) c.fillRect(w * 0.5 - 14, y, 28, 3, {70, 80, 90, 255});
  // The arrow goes in before the hero, who is then painted over its top.
  moveArrow(c, {w * 0.16, ground - h * 0.05}, {w * 0.5, h * 0.1}, {w * 0.84, ground - h * 0.05},
            h * 0.035, kGold);
  // Raised by 0.3 of the height: at 180 the feet are near y 97 and the barrel's top is near y 111,
  // so there is a visible gap between them.
  player(c, w * 0.5, ground - h * 0.3, h * 0.42, {220, 50, 50, 255}, true);
  football(c, w * 0.5 + h * 0.12, h * 0.2, h * 0.055, kWhite, kInk, 0);
  // Two touches together, one each side.
  for (double x : {w * 0.1, w * 0.9}) {
    c.ring(x, h * 0.3, h * 0.09, h * 0.06, kWhite);
    c.fillEllipse(x, h * 0.3, h * 0.035, h * 0.035, kWhite);
  }
  return c;
}

// The challenges and leaders tables: a soft dark ground for the rows, with no frame of its own,
// since the rows run wider than the table on narrow screens.
Canvas rowTable(int w, int h) {
  Canvas c(w, h);
  // Partly transparent, so the screen behind still shows through the table.
  c.roundRect(0, 0, w, h, std::min(w, h) * 0.08, {10, 20, 50, 110}, kClear, 0);
  return c;
}

// The rate-us picture: five gold stars on a light band.
Canvas rateStars(int w, int h) {
  Canvas c(w, h);
  c.roundRect(0, h * 0.15, w, h * 0.7, h * 0.3, {255, 241, 208, 255}, kInk, 3);
  // The stars are w / 5 apart and at most w / 12 in radius, so they cannot touch. At 300 x 130 the
  // radius is 25 and the spacing 60; on a flat, wide picture the height limits them instead.
  const double r = std::min(w / 12.0, h * 0.3);
  for (int i = 0; i < 5; ++i) {
    c.polygon(starPoints(w * (i + 0.5) / 5.0, h / 2.0, r, r * 0.45), kGold, kInk, 2.5);
  }
  return c;
}

// The pause picture: a panel the two buttons stand on, the pause sign over them.
Canvas pausePanel(int w, int h) {
  Canvas c = panel(w, h, {30, 60, 140, 255});
  // The sign's centre is at 0.24 of the height, so the part below the upper half stays free for
  // the buttons.
  c.ellipse(w / 2.0, h * 0.24, h * 0.17, h * 0.17, {60, 110, 220, 255}, kInk, 4);
  pauseBars(c, w / 2.0, h * 0.24, h * 0.13, kWhite);
  return c;
}

// The continue dialog's coach: a slim standing figure in a tracksuit, cap and whistle.
Canvas coachFigure(int w, int h) {
  Canvas c(w, h);
  const Rgba suit{30, 60, 160, 255}, skin{220, 170, 130, 255};
  // Painted in layers: the legs and arms overlap the body's outline and the cap, drawn after the
  // face, covers the top of the head. Changing the order would show the joints.
  c.roundRect(w * 0.18, h * 0.34, w * 0.64, h * 0.4, w * 0.2, suit, kInk, 3);           // body
  c.roundRect(w * 0.24, h * 0.7, w * 0.2, h * 0.29, w * 0.08, suit.shade(0.8), kInk, 3);  // legs
  c.roundRect(w * 0.56, h * 0.7, w * 0.2, h * 0.29, w * 0.08, suit.shade(0.8), kInk, 3);
  c.roundRect(w * 0.06, h * 0.36, w * 0.16, h * 0.3, w * 0.08, suit, kInk, 3);           // arms
  c.roundRect(w * 0.78, h * 0.36, w * 0.16, h * 0.3, w * 0.08, suit, kInk, 3);
  c.fillRect(w * 0.2, h * 0.42, w * 0.6, h * 0.02, kWhite);                             // stripe
  // The head's size follows the width and its place the height; the face and the cap are both
  // measured from these two.
  const double hr = w * 0.3, hy = h * 0.2;
  c.ellipse(w / 2.0, hy, hr, hr * 1.05, skin, kInk, 3);
  face(c, w / 2.0 - hr * 0.15, hy + hr * 0.05, hr);
  c.roundRect(w / 2.0 - hr * 1.05, hy - hr * 1.05, hr * 2.1, hr * 0.55, hr * 0.25, {200, 40, 40, 255}, kInk, 3);
  c.line({w * 0.5, h * 0.3}, {w * 0.62, h * 0.38}, 2, {200, 200, 210, 255});               // whistle cord
  c.ellipse(w * 0.64, h * 0.39, w * 0.05, w * 0.04, {200, 200, 210, 255}, kInk, 1.5);
  return c;
}

// One backdrop row: the exact path it answers to, its size, the motif for fieldLayer and two
// colours. What a and b colour depends on the motif: the sky runs from a to b, while the peaks use
// only a and the goal neither, so those entries leave them out.
struct FieldRow {
  const char* path;
  int w, h;
  const char* kind;
  Rgba a, b;
};

// Each field's rows reach the next: the runner hangs them at fixed heights (skies centred at
// y 85, the back rows from about y 180, the front row from y 240 at 1.2 times), so a sky runs
// down behind the back row's first opaque line, and the front row past the bottom of a 4:3
// screen (y 340).
const FieldRow kFieldRows[] = {
    {"images/SoccerField Test/Stadium.png", 600, 240, "stands", {120, 170, 230, 255}, {90, 90, 110, 255}},
    {"images/SoccerField Test/GrassBack.png", 512, 130, "grass", {70, 160, 60, 255}, {80, 175, 70, 255}},
    {"images/SoccerField Test/Goal.png", 480, 60, "goal", {}, {}},
    {"images/SoccerField Test/GrassFront.png", 512, 90, "front", {60, 150, 50, 255}, {50, 130, 40, 255}},
    {"images/Glacier/IceSky.png", 512, 300, "sky", {120, 180, 240, 255}, {210, 235, 255, 255}},
    {"images/Glacier/IceBack.png", 512, 110, "hills", {200, 225, 245, 255}, {170, 205, 235, 255}},
    {"images/Glacier/IceBergs.png", 512, 70, "bergs", {235, 245, 255, 255}, {90, 140, 200, 255}},
    {"images/Glacier/IceFront.png", 512, 90, "front", {220, 240, 255, 255}, {160, 200, 235, 255}},
    {"images/Castle/Ice mountains.png", 600, 170, "peaks", {130, 120, 170, 255}, {}},
    {"images/Castle/Castle.png", 600, 240, "castle", {150, 140, 150, 255}, {170, 40, 50, 255}},
    {"images/Castle/Floor.png", 512, 110, "floor", {120, 110, 110, 255}, {80, 70, 70, 255}},
    {"images/Desert/DesertSky.png", 512, 300, "sky", {250, 170, 90, 255}, {255, 225, 160, 255}},
    {"images/Desert/DesertBack.png", 512, 100, "dunes", {230, 180, 100, 255}, {210, 150, 80, 255}},
    {"images/Desert/DesertFront.png", 512, 90, "front", {220, 170, 90, 255}, {190, 140, 70, 255}},
    {"images/EagleField/EagleSky.png", 512, 300, "sky", {60, 110, 190, 255}, {170, 210, 240, 255}},
    {"images/EagleField/EagleBG.png", 600, 130, "peaks", {80, 120, 90, 255}, {}},
    {"images/EagleField/GrassBig.png", 512, 95, "grass", {90, 170, 60, 255}, {100, 185, 70, 255}},
    {"images/EagleField/Stadium.png", 600, 120, "stadium", {180, 180, 190, 255}, {200, 60, 60, 255}},
    {"images/EagleField/Goal.png", 480, 55, "goal", {}, {}},
    {"images/EagleField/GrassBigFront.png", 512, 90, "front", {80, 160, 50, 255}, {60, 140, 40, 255}},
};

// A standing kid, cone, barrel or robot as a solid silhouette: the physics outline is traced from
// the opaque pixels, so the hitboxes are fully opaque where the body is and clear elsewhere.
Canvas hitbox(const std::string& path) {
  const Rgba solid{255, 0, 255, 255};
  if (contains(path, "AnnoyingKid0")) {
    // "AnnoyingKid0" is 12 characters long, so this reads the digit after it. It indexes sizes
    // directly and so has to be from 1 to 5; row 0 is a filler that lets the digit be used
    // unchanged.
    int kind = path[path.find("AnnoyingKid0") + 12] - '0';
    const int sizes[6][2] = {{0, 0}, {34, 50}, {34, 50}, {30, 56}, {70, 36}, {32, 72}};
    int w = sizes[kind][0], h = sizes[kind][1];
    Canvas c(w, h);
    if (kind == 4) {  // the pair sliding in
      c.roundRect(0, h * 0.3, w, h * 0.7, 8, solid, solid, 0);
    } else {
      // The head reaches down to 0.7 of the width and the body begins at 0.55, so they overlap and
      // trace as one shape. At a width of 34 that is 23.8 against 18.7.
      c.fillEllipse(w / 2.0, w * 0.35, w * 0.35, w * 0.35, solid);
      c.roundRect(w * 0.1, w * 0.55, w * 0.8, h - w * 0.55, 6, solid, solid, 0);
    }
    return c;
  }
  if (contains(path, "Cone")) {
    Canvas c(36, 48);
    // The same size and points as cone() below. The picture and its outline must change together,
    // or hits would not match what is seen; the barrel's pair works the same way.
    c.fillPolygon({{18, 0}, {30, 44}, {36, 48}, {0, 48}, {6, 44}}, solid);
    return c;
  }
  if (contains(path, "Barrel")) {
    Canvas c(40, 50);
    c.roundRect(0, 0, 40, 50, 6, solid, solid, 0);
    return c;
  }
  // What is left after the tests above is taken for the robot, so a new kind of obstacle needs its
  // own test before this.
  Canvas c(50, 40);  // the water robot
  c.fillEllipse(25, 22, 25, 18, solid);
  return c;
}

Canvas cone() {
  Canvas c(36, 48);
  c.polygon({{18, 0}, {30, 44}, {36, 48}, {0, 48}, {6, 44}}, {255, 120, 20, 255}, kInk, 2);
  // The white band is filled without an outline and lies across the cone, following its slant.
  c.fillPolygon({{12, 22}, {24, 22}, {26, 30}, {10, 30}}, kWhite);
  return c;
}

Canvas barrel() {
  Canvas c(40, 50);
  c.roundRect(0, 0, 40, 50, 6, {110, 120, 130, 255}, kInk, 2);
  // Three hoops 15 apart, starting at x 2 so that they stay inside the outline.
  for (int y : {10, 25, 40}) c.fillRect(2, y, 36, 3, {70, 80, 90, 255});
  c.fillEllipse(20, 4, 17, 3, {60, 60, 70, 255});
  return c;
}

Canvas cardFace(int n) {
  Canvas c(100, 140);
  if (n == 0) {  // the back: stripes on an inner panel that keeps clear of the rounded corners
    c.roundRect(0, 0, 100, 140, 10, {30, 60, 150, 255}, kInk, 3);
    for (int i = -40; i < 124; i += 14) {
      // A stripe runs from (10, i) to (90, i + 40), and here its ends are cut to the panel's rows
      // 10 to 130.
      const double y0 = std::max(10.0, i + 0.0), y1 = std::min(130.0, i + 40.0);
      // Stripes that lie wholly outside the panel have no length left: i = -40 ends at 0, above
      // the first row.
      if (y1 <= y0) continue;
      // Finds where the stripe is at the cut heights. It moves 2 across for each 1 down, so i =
      // -26 runs from y 10 to 14 and from x 82 to 90.
      const double x0 = 10 + (y0 - i) * 80 / 40.0, x1 = 10 + (y1 - i) * 80 / 40.0;
      c.line({std::min(x0, 90.0), y0}, {std::min(x1, 90.0), y1}, 2, {50, 90, 190, 255});
    }
    c.label("Z", 50, 70, 6, kGold, kInk);
    return c;
  }
  // The number sets the tint: 1 to 54 green, 55 to 144 blue, above that gold.
  Rgba tint = n > 144 ? Rgba{240, 170, 30, 255} : (n > 54 ? Rgba{70, 120, 220, 255} : Rgba{90, 170, 90, 255});
  c.roundRect(0, 0, 100, 140, 10, kCream, kInk, 3);
  c.roundRect(8, 8, 84, 84, 6, tint, kInk, 2);
  // The card's number is also passed as the ball's pattern.
  football(c, 50, 50, 24, kWhite, kInk, n);
  char num[8];
  // Padded to three digits, so 7 prints as 007. snprintf cuts a longer text to the buffer and does
  // not overrun it.
  std::snprintf(num, sizeof num, "%03d", n);
  c.text(num, 50, 116, 3, kInk);  // dark on the cream face
  return c;
}

// A language's flag: two bands and its code, in a square picture (the bar draws its flags
// square at 0.8 of its height, 25 units apart).
Canvas flag(const std::string& code) {
  Canvas c(24, 24);
  // The added mark changes the hash, so the lower band gets a colour of its own from the same
  // code.
  Rgba a = hashColour(code), b = hashColour(code + "!");
  c.fillRect(1, 4, 22, 8, a);
  c.fillRect(1, 12, 22, 8, b);
  // The border encloses both bands, rows 4 to 19, and leaves the square clear above and below.
  c.strokeRect(1, 4, 22, 16, 1, kInk);
  c.text(code, 12, 12, 1, kWhite);
  return c;
}

Canvas background(int w, int h, Rgba top, Rgba bottom, const std::string& title) {
  Canvas c(w, h);
  c.gradientRect(0, 0, w, h, top, bottom);
  // Six faint spots at even steps, in turn at 0.3 and 0.7 of the height, break up the plain
  // gradient.
  for (int i = 0; i < 6; ++i) c.softSpot(w * (i + 0.5) / 6, h * (0.3 + 0.4 * (i % 2)), 60, kWhite.withAlpha(40));
  if (!title.empty()) centredLabel(c, title, w / 2.0, h * 0.12, w * 0.6, h * 0.1, kWhite.withAlpha(180));
  return c;
}

// The hero body's sheet: a standing silhouette per frame (the 6th traced for the body outline).
Canvas heroSheet(const SheetGrid& g) {
  // Rounds up so that a part-filled last row still gets its space: 7 frames in 4 columns take 2
  // rows.
  int rows = (g.frames + g.columns - 1) / g.columns;
  Canvas c(g.frameWidth * g.columns, g.frameHeight * rows);
  for (int f = 0; f < g.frames; ++f) {
    double ox = (f % g.columns) * g.frameWidth, oy = (f / g.columns) * g.frameHeight;
    // Shifts the head and body by -3, -1, 1 and 3 in turn and repeats every four frames, while the
    // legs stay in place. The figure has fixed pixel sizes and is not cut to its frame, so a frame
    // has to be at least 40 x 82 or it would spill into the next.
    double lean = (f % 4 - 1.5) * 2;
    c.fillEllipse(ox + 25 + lean, oy + 12, 10, 11, {200, 60, 60, 255});
    c.roundRect(ox + 13 + lean, oy + 22, 24, 34, 6, {200, 60, 60, 255}, kInk, 1);
    c.roundRect(ox + 15, oy + 54, 9, 28, 3, {60, 60, 200, 255}, kInk, 1);
    c.roundRect(ox + 26, oy + 54, 9, 28, 3, {60, 60, 200, 255}, kInk, 1);
  }
  return c;
}

// Sheets of animated markers: frame f of n drawn by `frame(canvas, ox, oy, t)` with t in [0, 1).
Canvas sheet(const SheetGrid& g, const std::function<void(Canvas&, double, double, double)>& frame) {
  int rows = (g.frames + g.columns - 1) / g.columns;
  Canvas c(g.frameWidth * g.columns, g.frameHeight * rows);
  for (int f = 0; f < g.frames; ++f) {
    // t is f / frames and stops short of 1, so a motion with one full cycle loops without showing
    // its first pose twice: four frames give 0, 0.25, 0.5 and 0.75.
    frame(c, (f % g.columns) * g.frameWidth, (f / g.columns) * g.frameHeight, static_cast<double>(f) / g.frames);
  }
  return c;
}

Canvas paintSheet(const Asset& a) {
  const SheetGrid& g = a.sheet;
  double fw = g.frameWidth, fh = g.frameHeight;
  if (contains(a.path, "soccerSprite")) return heroSheet(g);
  if (contains(a.path, "KickToStart")) {
    return sheet(g, [&](Canvas& c, double ox, double oy, double t) {
      // One full swing over the sheet, 12 pixels either way, so the last frame leads back into the
      // first.
      double bob = std::sin(t * 2 * kPi) * 12;
      c.polygon({{ox + fw / 2 - 30, oy + 60 + bob}, {ox + fw / 2 + 30, oy + 60 + bob}, {ox + fw / 2, oy + 110 + bob}},
                kGold, kInk, 3);
      // The inner radius stays at 20 while the outer one swings from 20 to 32, so the ring thins
      // out and thickens again.
      c.ring(ox + fw / 2, oy + 150, 26 + 6 * std::sin(t * 2 * kPi), 20, kWhite);
    });
  }
  if (contains(a.path, "ObstacleArrow")) {
    return sheet(g, [&](Canvas& c, double ox, double oy, double t) {
      double bob = std::sin(t * 2 * kPi) * 14;
      // Seven corners: the shaft is set in by 15 on each side and the head by 5, so the arrow
      // fills whatever width the frame has. The exclamation mark over it does not move.
      c.polygon({{ox + 15, oy + 40 + bob}, {ox + fw - 15, oy + 40 + bob}, {ox + fw - 15, oy + 80 + bob},
                 {ox + fw - 5, oy + 80 + bob}, {ox + fw / 2, oy + 140 + bob}, {ox + 5, oy + 80 + bob},
                 {ox + 15, oy + 80 + bob}},
                {255, 60, 40, 255}, kInk, 3);
      c.label("!", ox + fw / 2, oy + 20, 3, {255, 60, 40, 255}, kInk);
    });
  }
  // The ball-over marker: an arc over a ball, pulsing.
  return sheet(g, [&](Canvas& c, double ox, double oy, double t) {
    // Swings the size by a tenth either way, so the ring's outer radius goes from 108 to 132. At
    // its widest it needs a frame 264 across.
    double pulse = 1 + 0.1 * std::sin(t * 2 * kPi);
    c.ring(ox + fw / 2, oy + fh / 2, 120 * pulse, 104 * pulse, kGold.withAlpha(220));
    c.polygon({{ox + fw / 2 - 40, oy + 20}, {ox + fw / 2 + 40, oy + 20}, {ox + fw / 2, oy + 70}}, kGold, kInk, 3);
  });
}

Canvas paintPart(const PartImage& p) {
  Canvas c(p.width, p.height);
  // The outline is 6 % of the shorter side, at least 1.5 pixels. The shapes below are mostly laid
  // out in shares of w and h, so one shape serves parts of different sizes.
  double w = p.width, h = p.height, t = std::max(1.5, std::min(w, h) * 0.06);
  switch (p.shape) {
    case PartShape::Box:
      c.roundRect(0, 0, w, h, std::min(w, h) * 0.35, p.fill, p.accent, t);
      if (!p.label.empty()) centredLabel(c, p.label, w / 2, h * 0.45, w * 0.6, h * 0.4, kWhite);
      break;
    case PartShape::Head:
      c.ellipse(w / 2, h * 0.55, w * 0.46, h * 0.43, p.fill, kInk, t);
      // The hair covers the top of the head and the outline there, so it has to follow the head.
      c.fillEllipse(w / 2, h * 0.25, w * 0.44, h * 0.2, p.accent);  // hair
      c.fillEllipse(w * 0.7, h * 0.52, w * 0.07, h * 0.08, kInk);      // eye, looking right
      c.line({w * 0.6, h * 0.78}, {w * 0.82, h * 0.74}, std::max(1.5, h * 0.04), kInk);
      break;
    case PartShape::Face:
      // Just the eyes and mouth on a clear ground, so the part can lie over a head. Here fill
      // colours the eyes and accent the mouth.
      c.fillEllipse(w * 0.35, h * 0.35, w * 0.1, h * 0.12, p.fill);
      c.fillEllipse(w * 0.7, h * 0.35, w * 0.1, h * 0.12, p.fill);
      c.line({w * 0.3, h * 0.75}, {w * 0.75, h * 0.7}, std::max(1.5, h * 0.08), p.accent);
      break;
    case PartShape::Shoe:
      c.roundRect(0, h * 0.2, w, h * 0.8, h * 0.4, p.fill, kInk, t);
      c.fillRect(w * 0.2, h * 0.75, w * 0.6, h * 0.12, p.accent);
      break;
    case PartShape::Ball:
      football(c, w / 2, h / 2, std::min(w, h) / 2 - 1, p.fill, kInk, 0);
      break;
    case PartShape::Disc:
      // Replaces the empty canvas made above with the finished disc.
      c = iconDisc(p.width, p.height, p.fill, p.label);
      break;
    case PartShape::Badge:
      c.roundRect(0, 0, w, h, std::min(w, h) * 0.3, p.fill, p.accent, t);
      centredLabel(c, p.label, w / 2, h / 2, w * 0.85, h * 0.6, kWhite);
      break;
    case PartShape::Star:
      // The inner radius is a little under half the outer: for a part 100 wide they are about 22
      // and 49.
      c.polygon(starPoints(w / 2, h / 2, std::min(w, h) / 2 - 1, std::min(w, h) / 4.5), p.fill, p.accent, t);
      break;
    case PartShape::Ring:
      // The band is 8 % of the width but at least 4 pixels, taken inwards from the outer edge.
      c.ring(w / 2, h / 2, std::min(w, h) / 2 - 1, std::min(w, h) / 2 - 1 - std::max(4.0, w * 0.08), p.fill);
      break;
    case PartShape::Finger:
      c.roundRect(w * 0.38, 0, w * 0.24, h * 0.6, w * 0.12, p.fill, p.accent, t);
      // The hand overlaps the lower end of the finger and hides where it begins.
      c.roundRect(w * 0.15, h * 0.4, w * 0.7, h * 0.6, w * 0.2, p.fill, p.accent, t);
      break;
    case PartShape::Trophy:
      c.polygon({{w * 0.15, h * 0.05}, {w * 0.85, h * 0.05}, {w * 0.7, h * 0.55}, {w * 0.3, h * 0.55}}, p.fill, p.accent, t);
      // The stem and the base are drawn after the cup and below it; the two handles come last,
      // centred on the cup's upper corners.
      c.fillRect(w * 0.45, h * 0.55, w * 0.1, h * 0.25, p.fill);
      c.roundRect(w * 0.25, h * 0.8, w * 0.5, h * 0.18, 4, p.fill, p.accent, t);
      c.ring(w * 0.15, h * 0.22, w * 0.13, w * 0.08, p.fill);
      c.ring(w * 0.85, h * 0.22, w * 0.13, w * 0.08, p.fill);
      break;
    case PartShape::Pack:
      c.roundRect(0, 0, w, h, w * 0.08, p.fill, kInk, t);
      // A darker strip near the top marks where the pack tears open.
      c.fillPolygon({{0, h * 0.12}, {w, h * 0.12}, {w, h * 0.16}, {0, h * 0.16}}, p.fill.shade(0.6));
      // The scale is the width over 40, cut to a whole number, so a pack has to be at least 40
      // wide for the word to appear; 160 gives 4.
      c.label("ZUNO", w / 2, h * 0.4, static_cast<int>(w / 40), kGold, kInk);
      // A label made of digits alone is a number of stars and any other text is written out. This
      // test also means std::stoi below is given digits only.
      if (!p.label.empty() && p.label.find_first_not_of("0123456789") == std::string::npos) {
        // A rarity as its number of stars, the screens write the kind's name.
        const int stars = std::stoi(p.label);
        for (int i = 0; i < stars; ++i) {
          // Spreads the row evenly about the middle: three stars sit at -0.22, 0 and 0.22 of the
          // width, two at -0.11 and 0.11.
          c.polygon(starPoints(w / 2 + (i - (stars - 1) / 2.0) * w * 0.22, h * 0.7, w * 0.09, w * 0.04),
                    kGold, kInk, std::max(1.5, w * 0.012));
        }
      } else {
        centredLabel(c, p.label, w / 2, h * 0.7, w * 0.8, h * 0.12, p.accent);
      }
      break;
    case PartShape::Wing:
      for (int i = 0; i < 4; ++i) {
        // Four feathers from top to bottom, each narrower and darker than the last: the half width
        // falls from 0.48 to 0.24 of w and the shade from 1 to 0.76.
        c.ellipse(w / 2, h * (0.3 + i * 0.15), w * (0.48 - i * 0.08), h * 0.12, p.fill.shade(1 - i * 0.08), p.accent, t);
      }
      break;
    case PartShape::Net:
      c.strokeRect(0, 0, w, h, 8, p.fill);
      // The mesh starts one step in from the frame and is partly transparent, so what is behind
      // the net shows.
      for (double x = 16; x < w; x += 16) c.line({x, 8}, {x, h - 1}, 1.5, p.accent.withAlpha(160));
      for (double y = 16; y < h; y += 16) c.line({8, y}, {w - 8, y}, 1.5, p.accent.withAlpha(160));
      break;
    case PartShape::Flame:
      c.polygon({{w * 0.5, 0}, {w * 0.9, h * 0.6}, {w * 0.7, h}, {w * 0.3, h}, {w * 0.1, h * 0.6}}, p.fill, p.accent, t);
      // The inner glow sits low in the flame and uses the outline's colour.
      c.fillEllipse(w * 0.5, h * 0.72, w * 0.2, h * 0.2, p.accent);
      break;
    case PartShape::Robot:
      c.ellipse(w / 2, h * 0.55, w * 0.45, h * 0.38, p.fill, kInk, t);
      c.fillEllipse(w * 0.3, h * 0.5, w * 0.09, w * 0.09, kWhite);
      c.fillEllipse(w * 0.3, h * 0.5, w * 0.04, w * 0.04, kInk);
      c.roundRect(w * 0.6, h * 0.75, w * 0.35, h * 0.12, 6, p.fill.shade(0.7), kInk, t);  // water nozzle
      c.fillRect(w * 0.47, h * 0.05, w * 0.06, h * 0.15, kInk);
      break;
  }
  return c;
}

// Gives two results: the body colour is returned and the pattern is written through the reference.
// An unknown id still sets both, to a white ball with pattern 0, so the caller need not check.
Rgba ballColour(const std::string& id, int& pattern) {
  struct B {
    const char* id;
    Rgba body, patch;
    int pattern;
  };
  static const B balls[] = {{"NormalBall", kWhite, kInk, 0},
                            {"OldBall", {190, 150, 100, 255}, {110, 70, 40, 255}, 1},
                            {"WhiteBall", kWhite, {200, 200, 200, 255}, 2},
                            {"ReedBall", {230, 60, 60, 255}, kWhite, 0},
                            {"RedBall", {200, 20, 20, 255}, {60, 0, 0, 255}, 3},
                            {"YellowBall", {250, 220, 40, 255}, kInk, 0},
                            {"CujuBall", {180, 60, 40, 255}, kGold, 2},
                            {"PowerBall", {60, 60, 220, 255}, {255, 120, 0, 255}, 1},
                            {"JastorWhiteBall", kWhite, {0, 160, 200, 255}, 3},
                            {"JastorYellowBall", {250, 210, 30, 255}, {0, 120, 60, 255}, 3},
                            {"Ball001", kWhite, kInk, 0}};
  for (const B& b : balls) {
    if (id == b.id) {
      pattern = b.pattern;
      return b.body;
    }
  }
  pattern = 0;
  return kWhite;
}

Canvas ball(const std::string& id) {
  Canvas c(112, 112);
  if (id == "emptyBall") return c;  // deliberately blank: figures that carry no visible ball
  int pattern = 0;
  Rgba body = ballColour(id, pattern);
  // Picks patches that stand out from the body: a channel sum above 600 of 765 gets dark ones,
  // anything else white. Yellow at 250 + 220 + 40 = 510 therefore gets white. The two ids below
  // have patches of their own.
  Rgba patch = body.r + body.g + body.b > 600 ? kInk : kWhite;
  if (id == "JastorWhiteBall") patch = {0, 160, 200, 255};
  if (id == "CujuBall") patch = kGold;
  // A radius of 54 in a 112-pixel square leaves 2 pixels clear all round for the soft edge.
  football(c, 56, 56, 54, body, patch, pattern);
  return c;
}

// Every other picture, by its path: sizes chosen for the scales the screens draw them at.
Canvas paintNamed(const std::string& p) {
  const std::string name = stem(p);
  // The state comes from the name alone, so a "Down" or "Active" twin needs no entry of its own to
  // come out darker.
  const bool pressed = contains(name, "Down") || contains(name, "Active");
  const bool disabled = contains(name, "Disabled");

  // Backdrop rows are matched by their whole path, before the looser tests on parts of names get a
  // chance to claim them.
  for (const FieldRow& row : kFieldRows) {
    if (p == row.path) return fieldLayer(row.w, row.h, row.kind, row.a, row.b);
  }
  if (contains(p, "Hitbox")) return hitbox(p);
  if (p == "images/Cone.png") return cone();
  if (p == "images/Barrel.png") return barrel();
  if (startsWith(p, "balls/")) return ball(name);
  // "Cards Frames" is 12 characters long, and what follows it must begin with a number, since
  // std::stoi throws otherwise.
  if (startsWith(p, "images/album/Cards Frames")) return cardFace(std::stoi(name.substr(12)));
  // Album pictures with purely numeric names are cards. The test has to stand before the one for
  // .jpg backdrops, which would take them too; other .jpg files in the album go on to it.
  if (startsWith(p, "images/album/") && endsWith(p, ".jpg") && !name.empty() &&
      name.find_first_not_of("0123456789") == std::string::npos) {
    return cardFace(std::stoi(name));
  }
  if (startsWith(p, "images/languages/")) return flag(name);

  // Full-screen pictures.
  if (endsWith(p, ".jpg") || p == "images/TeamImage.png" || p == "images/Group 2 copy.png" ||
      p == "images/background.png") {
    // The gradient runs from the path's own colour to a much darker shade of it, so backdrops
    // differ from one another without being listed.
    Rgba top = hashColour(p), bottom = top.shade(0.4);
    // The album's counters are gold: its backdrop is a deep blue they read on.
    if (p == "images/album/ScreenBG.jpg") {
      top = {40, 60, 120, 255};
      bottom = {15, 20, 50, 255};
    }
    std::string title = contains(p, "Splash") ? "ZUNO" : "";
    Canvas c = background(480, 320, top, bottom, title);
    if (contains(p, "Splash")) football(c, 240, 205, 30, kWhite, kInk, 0);
    return c;
  }
  // Letters of the brand word.
  if (p == "images/album/Z.png" || p == "images/album/U.png" || p == "images/album/N.png" || p == "images/album/O.png") {
    // The stem of these files is the letter itself, so it serves as the label.
    return iconDisc(100, 100, {230, 60, 40, 255}, name);
  }
  if (startsWith(p, "images/Scoreboard/SreeUnit")) {
    Canvas c(40, 30);
    c.roundRect(0, 0, 40, 30, 8, {255, 140, 0, 255}, kInk, 2);
    // Drops the eight letters of "SreeUnit" and writes what is left, so SreeUnit3 would show 3.
    c.text(name.substr(8), 20, 15, 2, kWhite);
    return c;
  }
  if (p == "images/Scoreboard/ScoreBG.png") return panel(460, 110, {20, 40, 90, 255});
  if (p == "images/Scoreboard/SpreeUnitsFull.png") {
    Canvas c(300, 30);
    c.roundRect(0, 0, 300, 30, 10, {255, 80, 0, 255}, kInk, 2);
    // Eight stars 37.5 apart divide the 300 pixels evenly, with the first centred at 19.
    for (int i = 0; i < 8; ++i) c.polygon(starPoints(19 + i * 37.5, 15, 11, 5), kGold, kInk, 1);
    return c;
  }
  if (startsWith(p, "images/shop/skins/")) {
    // One drawing serves both sizes. Most of its measures are shares of w and h, so the 46-pixel
    // thumbnail keeps the layout of the large figure.
    bool small = contains(p, "/small/");
    int w = small ? 46 : 120, h = small ? 46 : 160;
    Canvas c(w, h);
    Rgba shirt = hashColour(name);
    c.roundRect(w * 0.2, h * 0.35, w * 0.6, h * 0.45, 8, shirt, kInk, 2);
    c.ellipse(w / 2.0, h * 0.22, w * 0.18, w * 0.18, {230, 190, 150, 255}, kInk, 2);
    face(c, w / 2.0, h * 0.22, w * 0.18);
    return c;
  }
  if (startsWith(p, "images/shop/skills/")) {
    if (startsWith(name, "Bar")) {
      // Reads one digit after "Bar" and draws that many blocks. At 32 pixels each, starting from
      // 6, nine blocks end at 290 and still fit the bar.
      int v = name[3] - '0';
      Canvas c(300, 30);
      c.roundRect(0, 0, 300, 30, 8, {40, 40, 60, 255}, kInk, 2);
      for (int i = 0; i < v; ++i) c.roundRect(6 + i * 32, 5, 28, 20, 4, {80, 220, 80, 255}, kInk, 1);
      return c;
    }
    if (endsWith(name, "Card")) {
      Canvas c = panel(180, 260, hashColour(name));
      // The shirt's colour is hashed from the name without "Card", so it is picked apart from the
      // panel's and the figure stands out from its ground.
      player(c, 90, 235, 200, hashColour(name.substr(0, name.size() - 4)));
      return c;
    }
    return skillIcon(name);
  }
  // Skips the first seven characters of the name, so a shorter name would make substr throw.
  if (startsWith(p, "images/shop/fields/")) return fieldIcon(name.substr(7));
  if (startsWith(p, "images/shop/cards/")) {
    Canvas c(120, 140);
    // Epic is gold, Rare is blue and anything else is green.
    Rgba col = contains(name, "Epic") ? Rgba{240, 170, 20, 255}
                                       : (contains(name, "Rare") ? Rgba{60, 110, 230, 255} : Rgba{80, 170, 90, 255});
    std::string count = contains(name, "10") ? "10" : (contains(name, "5") ? "5" : "1");
    // Counts down so that the front card is painted last and lies on top. The cards behind it are
    // 15 and 30 % darker.
    for (int i = 2; i >= 0; --i) c.roundRect(10 + i * 8, 10 + i * 4, 80, 110, 8, col.shade(1 - i * 0.15), kInk, 2);
    c.label("X" + count, 60, 120, 3, kWhite, kInk);
    return c;
  }
  if (startsWith(p, "images/boostparticles/")) {
    // The shop pictures and the two named fires are 120 square, the others 60. The drawing below
    // takes its measures from the width, so it fits both.
    Canvas c(startsWith(name, "ShopImg") || name == "ClassicFire" || name == "PixelFire" ? 120 : 60,
             startsWith(name, "ShopImg") || name == "ClassicFire" || name == "PixelFire" ? 120 : 60);
    double r = c.width() / 2.0;
    Rgba col = hashColour(name);
    // A lightened glow fills the square, and the ball over it takes 0.6 of the radius, which
    // leaves a halo.
    c.softSpot(r, r, r, col.shade(1.3));
    football(c, r, r, r * 0.6, col, kWhite, 0);
    return c;
  }
  if (p == "images/UltraBall.png") {
    Canvas c(60, 60);
    c.softSpot(30, 30, 30, {255, 140, 0, 255});
    football(c, 30, 30, 18, {255, 200, 0, 255}, {200, 40, 0, 255}, 0);
    return c;
  }
  // "images/shop/" is 12 characters long, so this lets through only files directly in that folder.
  // Those that are not a category go on to the table below.
  if (startsWith(p, "images/shop/") && !contains(p.substr(12), "/")) {
    for (auto cat : kShopCategories) {
      if (name == cat) return shopTab(name);
    }
  }
  // Particle textures: white so the emitters' colours tint them.
  if (name == "fire" || name == "FieldParticle" || name == "Snowflake" || name == "RevealSpark" ||
      name == "RevealGlow" || name == "confettiPiece" || name == "KickSpark" ||
      name == "KickPuff") {
    // One size for the whole set. Paper and confetti are a small flat strip, the snowflake and the
    // kick spark are stars, and the remaining names share a round soft spot.
    Canvas c(32, 32);
    if (name == "confettiPiece" || name == "FieldParticle") c.fillRect(8, 12, 16, 8, kWhite);
    else if (name == "Snowflake") c.polygon(starPoints(16, 16, 15, 5, 6), kWhite, kWhite, 0);
    else if (name == "KickSpark") c.polygon(starPoints(16, 16, 15, 5, 4), kWhite, kWhite, 0);
    else c.softSpot(16, 16, 16, kWhite);
    return c;
  }

  // Buttons and icons by their names.
  struct Rule {
    // The start of the file's stem, or all of it; the folder plays no part in this test.
    const char* key;
    // The size of the finished picture. The art inside may be smaller, as artShare decides.
    int w, h;
    Rgba colour;
    // Text drawn on the button or disc. Empty means no text, and a disc that has a pictogram shows
    // that instead.
    const char* label;
    // Chooses a disc over a rectangular button for the keys that have no drawing of their own
    // below.
    bool round;
  };
  // The first match wins, so a key that begins with another key must stand before it:
  // TouchpadBooster and TouchpadTimer come before Touchpad, and ChallengeBulletComplete before
  // ChallengeBullet. A new entry has to keep to this.
  static const Rule rules[] = {
      {"EmptyBtn", 520, 120, {240, 120, 20, 255}, "", false},
      {"TryAgain", 280, 360, {60, 180, 60, 255}, "", false},
      {"EGMainMenu", 400, 140, {30, 110, 220, 255}, "", false},
      {"EGShare", 400, 100, {30, 160, 200, 255}, "", false},
      {"EGPacks", 400, 120, {150, 80, 200, 255}, "", false},
      {"XPBarBG", 400, 40, {40, 40, 60, 255}, "", false},
      {"XPBarStart", 20, 30, {80, 200, 255, 255}, "", false},
      {"XPBarMiddle", 10, 30, {80, 200, 255, 255}, "", false},
      {"XPBarFinish", 20, 30, {80, 200, 255, 255}, "", false},
      {"PauseExit", 180, 180, {200, 60, 60, 255}, "", true},
      {"PauseResume", 180, 180, {60, 180, 60, 255}, "", true},
      {"PauseBtn", 80, 80, {30, 110, 220, 255}, "", true},
      {"Paused", 600, 420, {30, 60, 140, 255}, "", false},
      {"UnMute", 100, 100, {30, 110, 220, 255}, "", true},
      {"Mute", 100, 100, {120, 120, 120, 255}, "", true},
      {"FBLike", 100, 100, {60, 90, 170, 255}, "", true},
      {"LangUp", 100, 100, {30, 160, 200, 255}, "", true},
      {"LangDown", 100, 100, {30, 160, 200, 255}, "", true},
      {"LangBar", 300, 28, {20, 40, 90, 255}, "", false},
      {"Logo", 240, 120, {230, 60, 40, 255}, "", false},
      {"MainMenuLelBar", 300, 40, {250, 240, 220, 255}, "", false},
      {"IcoPlay", 100, 100, {60, 180, 60, 255}, ">", true},
      {"IcoShop", 100, 100, {240, 170, 20, 255}, "$", true},
      {"StatsUp", 100, 100, {150, 80, 200, 255}, "", true},
      {"StatsDown", 100, 100, {150, 80, 200, 255}, "", true},
      {"LeaderBoardUp", 100, 100, {30, 160, 200, 255}, "", true},
      {"LeaderBoardDown", 100, 100, {30, 160, 200, 255}, "", true},
      {"ChallengeUp", 100, 100, {200, 60, 60, 255}, "", true},
      {"ChallengeDown", 100, 100, {200, 60, 60, 255}, "", true},
      {"ArrowBtn", 60, 80, {240, 170, 20, 255}, ">", false},
      {"OKUp", 160, 80, {60, 180, 60, 255}, "", false},
      {"OKDown", 160, 80, {60, 180, 60, 255}, "", false},
      {"UseUp", 220, 80, {60, 180, 60, 255}, "", false},
      {"UseDown", 220, 80, {60, 180, 60, 255}, "", false},
      {"BuyWithCoins", 260, 56, {240, 170, 20, 255}, "", false},
      {"UseCoinsDisabled", 260, 56, {130, 130, 130, 255}, "", false},
      {"GetTrophie", 300, 120, {240, 170, 20, 255}, "100", false},
      {"BACK", 200, 80, {200, 60, 60, 255}, "", false},
      {"BtnBg", 140, 140, {30, 110, 220, 255}, "", true},
      {"AdIcon", 100, 100, {60, 180, 60, 255}, "", true},
      {"XIcon", 100, 100, {200, 60, 60, 255}, "", true},
      {"CoachImg", 110, 300, {30, 60, 160, 255}, "", false},
      {"TouchpadBooster", 100, 100, {60, 140, 255, 160}, "", true},
      {"TouchpadTimer", 400, 400, {255, 255, 255, 255}, "", true},
      {"Touchpad", 100, 100, {255, 255, 255, 110}, "", true},
      {"HighKick", 100, 100, {60, 180, 60, 255}, "", true},
      {"LowKick", 100, 100, {240, 170, 20, 255}, "", true},
      {"KickBooster", 50, 50, {40, 90, 230, 255}, "F", true},
      {"IcoBack", 80, 80, {250, 240, 220, 255}, "<", true},
      {"IcoCoins", 100, 100, {255, 200, 40, 255}, "$", true},
      {"ZunoGem", 100, 100, {40, 200, 120, 255}, "G", true},
      {"Coin", 100, 100, {255, 200, 40, 255}, "$", true},
      {"coin", 24, 24, {255, 200, 40, 255}, "", true},
      {"Trophie", 300, 300, {255, 200, 40, 255}, "", true},
      {"3", 100, 100, {40, 200, 120, 255}, "3G", true},
      {"ownedIcon", 40, 40, {60, 180, 60, 255}, "", true},
      {"LevelFlag", 80, 100, {200, 40, 40, 255}, "", false},
      {"ItemsNoCash", 170, 270, {30, 60, 140, 255}, "", false},
      {"ItemsEquipped", 170, 270, {60, 180, 60, 120}, "", false},
      {"ShopItemExlusive", 170, 270, {110, 40, 170, 255}, "", false},
      {"BuyDialogBlue", 700, 400, {30, 110, 220, 255}, "", false},
      {"ChallengeMsg", 600, 80, {30, 60, 140, 255}, "", false},
      {"ChallengeScreenTable", 400, 260, {20, 40, 90, 255}, "", false},
      {"ChallengeBulletComplete", 30, 30, {60, 200, 60, 255}, "", true},
      {"ChallengeBullet", 30, 30, {150, 150, 150, 255}, "", true},
      {"EndGameBG", 400, 260, {20, 40, 90, 255}, "", false},
      {"LevelUpShwing", 400, 400, {255, 150, 40, 90}, "", true},
      {"ItemBracket", 130, 130, {250, 240, 220, 255}, "", false},
      {"LoadingSpinner", 60, 60, {255, 255, 255, 255}, "", true},
      {"Rate", 300, 130, {240, 170, 20, 255}, "", false},
      {"KickBallOver", 300, 180, {60, 140, 60, 255}, "", false},
      {"JumpOver", 300, 180, {60, 140, 60, 255}, "", false},
      {"TipZuno", 300, 200, {150, 80, 200, 255}, "", false},
      {"TipCircle", 200, 200, {30, 160, 200, 255}, "", true},
      {"SpeedLines", 200, 20, {255, 255, 255, 255}, "", false},
      {"Shadow", 60, 14, {0, 0, 0, 110}, "", true},
      {"UltraHighlight", 200, 60, {255, 160, 0, 150}, "", true},
      {"BallGlowSpinning2", 120, 120, {255, 240, 150, 200}, "", true},
      {"CardCountBadge", 40, 40, {220, 40, 40, 255}, "", true},
      {"Cards", 100, 100, {150, 80, 200, 255}, "", false},
      {"DemoCardBack", 100, 140, {30, 60, 150, 255}, "Z", false},
      {"Devider", 360, 6, {250, 240, 220, 200}, "", false},
      {"EpicFrame", 100, 140, {240, 170, 20, 255}, "", false},
      {"RareFrame", 100, 140, {60, 110, 230, 255}, "", false},
      {"IndexArrow", 30, 30, {240, 170, 20, 255}, ">", false},
      {"PackCommon", 200, 280, {80, 170, 90, 255}, "1", false},
      {"PackRare", 200, 280, {60, 110, 230, 255}, "2", false},
      {"PackEpic", 200, 280, {240, 170, 20, 255}, "3", false},
      {"RewardBG", 100, 140, {60, 60, 90, 255}, "", false},
      {"TradeUpBarBG", 120, 20, {40, 40, 60, 255}, "", false},
      {"TradeUpIcon", 40, 40, {60, 180, 60, 255}, "", true},
      {"playButton", 80, 80, {60, 180, 60, 255}, ">", true},
      {"navBar", 480, 30, {0, 0, 0, 160}, "", false},
  };
  for (const Rule& r : rules) {
    // An equal name matches outright. A name that merely starts with the key needs either a state
    // word in it or a key of six letters or more. EmptyBtnDown thus finds EmptyBtn, while a short
    // key such as 3 or Coin does not swallow every name that begins the same way.
    bool match = r.key == name || (startsWith(name, r.key) &&
                                   (contains(name, "Up") || contains(name, "Down") || contains(name, "Active") ||
                                    contains(name, "Disabled") || std::string_view(r.key).size() >= 6));
    if (!match) continue;
    // Held as a std::string so that the comparisons below look at the text and not at the
    // pointers.
    std::string key = r.key;
    if (key == "Touchpad" || key == "TouchpadBooster") {
      Canvas c(r.w, r.h);
      c.ellipse(r.w / 2.0, r.h / 2.0, r.w / 2.0 - 1, r.h / 2.0 - 1, r.colour, kWhite, 3);
      return c;
    }
    if (key == "TouchpadTimer" || key == "LoadingSpinner") {
      Canvas c(r.w, r.h);
      // The band is 8 % of the width: the 400-pixel timer has radii 199 and 167. The middle stays
      // clear.
      c.ring(r.w / 2.0, r.h / 2.0, r.w / 2.0 - 1, r.w / 2.0 - 1 - r.w * 0.08, r.colour);
      // An even ring looks the same at any angle; the gold dot at the top makes the turning
      // visible.
      if (key == "LoadingSpinner") c.fillEllipse(r.w / 2.0, 6, 5, 5, kGold);
      return c;
    }
    if (key == "Shadow" || key == "UltraHighlight" || key == "BallGlowSpinning2" || key == "LevelUpShwing") {
      Canvas c(r.w, r.h);
      if (key == "LevelUpShwing") {
        for (int i = 0; i < 12; ++i) {
          // Twelve rays start 30 degrees apart and are about 13 degrees wide, so they do not
          // overlap and the translucent colour stays even. The centre and length of 200 are tied
          // to the 400 x 400 size in the table.
          double a0 = i * kPi / 6, a1 = a0 + kPi / 14;
          c.fillPolygon({{200, 200}, {200 + 200 * std::cos(a0), 200 + 200 * std::sin(a0)},
                         {200 + 200 * std::cos(a1), 200 + 200 * std::sin(a1)}},
                        r.colour);
        }
        return c;
      }
      // A faint oval at a third of the alpha fills the whole picture, and a round spot limited by
      // the shorter side brightens its middle.
      c.fillEllipse(r.w / 2.0, r.h / 2.0, r.w / 2.0, r.h / 2.0, r.colour.withAlpha(r.colour.a / 3));
      c.softSpot(r.w / 2.0, r.h / 2.0, std::min(r.w, r.h) / 2.0, r.colour);
      return c;
    }
    if (key == "SpeedLines" || key == "Devider") {
      Canvas c(r.w, r.h);
      c.line({2, r.h / 2.0}, {r.w - 2.0, r.h / 2.0}, r.h * 0.4, r.colour);
      return c;
    }
    if (key == "EpicFrame" || key == "RareFrame") {
      Canvas c(r.w, r.h);
      // The middle is clear so that the frame can lie over a card; 10 is the corner radius
      // cardFace uses as well.
      c.roundRect(0, 0, r.w, r.h, 10, kClear, r.colour, 7);
      c.polygon(starPoints(r.w - 14.0, 14, 11, 5), r.colour, kInk, 1);
      return c;
    }
    if (key == "ItemsEquipped") {  // a green frame with a tick at its top, clear of the prices
      Canvas c(r.w, r.h);
      // Another frame with a clear middle, as the item under it has to stay visible.
      c.roundRect(0, 0, r.w, r.h, 16, kClear, {60, 220, 60, 255}, 8);
      c.ellipse(r.w / 2.0, 22, 18, 18, {60, 200, 60, 255}, kInk, 2);
      checkMark(c, r.w / 2.0, 22, 14, kWhite);
      return c;
    }
    // From here on several keys have a scene or a sign of their own, and the table gives them
    // little more than their size.
    if (key == "Paused") return pausePanel(r.w, r.h);
    if (key == "Rate") return rateStars(r.w, r.h);
    if (key == "KickBallOver") return kickOverLesson(r.w, r.h);
    if (key == "JumpOver") return jumpOverLesson(r.w, r.h);
    if (key == "TipZuno") return cardFan(r.w, r.h);
    if (key == "TryAgain") {  // the label stands in the top part; a play sign fills the rest
      // The darkening is done on the colour that is passed in, so the empty label and the flat
      // look of the button stay the same in both states.
      Canvas c = button(r.w, r.h, pressed ? r.colour.shade(0.7) : r.colour, "");
      playTriangle(c, r.w / 2.0, r.h * 0.63, r.w * 0.3, kWhite);
      return c;
    }
    if (key == "UseCoinsDisabled") {  // a grey bar with a lock at its left end
      Canvas c = button(r.w, r.h, r.colour, "");
      // Placed by the height and not the width, so the lock stays at the left end however long the
      // bar is.
      padlock(c, r.h * 0.7, r.h / 2.0, r.h * 0.36);
      return c;
    }
    if (key == "OKUp" || key == "OKDown") {
      // The table has the up and the down twin in the same colour; the pressed flag is what sets
      // them apart.
      Canvas c = button(r.w, r.h, r.colour, "", pressed);
      checkMark(c, r.w / 2.0, r.h / 2.0, r.h * 0.32, kWhite);
      return c;
    }
    if (key == "BACK") {
      Canvas c = button(r.w, r.h, r.colour, "", pressed);
      c.polygon({{r.w * 0.3, r.h / 2.0}, {r.w * 0.5, r.h * 0.25}, {r.w * 0.5, r.h * 0.75}}, kWhite, kInk, 2);
      // The arrow's shaft starts slightly inside its head, at 0.48 against 0.5 of the width, so no
      // gap shows between them.
      c.roundRect(r.w * 0.48, r.h * 0.4, r.w * 0.25, r.h * 0.2, 3, kWhite, kInk, 2);
      return c;
    }
    if (key == "Trophie") {
      // A part made up on the spot, so the trophy is drawn by the same code as the one in the
      // skeletons. Its path is left empty because paintPart does not read it.
      PartImage t{"", r.w, r.h, PartShape::Trophy, r.colour, {150, 100, 0, 255}, ""};
      return paintPart(t);
    }
    if (key == "CoachImg") return coachFigure(r.w, r.h);
    if (startsWith(key, "Pack")) {  // clear margins: the chooser turns three packs 100 apart
      // Integer sums: 200 x 280 gives a pack of 160 x 240, which leaves a margin of 20 on every
      // side. The label 1, 2 or 3 comes out as that many stars.
      PartImage pack{"", r.w * 4 / 5, r.h * 6 / 7, PartShape::Pack, r.colour, kWhite, r.label};
      return inset(paintPart(pack), r.w, r.h);
    }
    if (key == "Cards") return cardFan(r.w, r.h);
    if (key == "Logo") return wordmark(r.w, r.h);
    const double share = artShare(key);
    const int artW = static_cast<int>(std::lround(r.w * share));
    if (r.round) {
      // A disabled disc is grey even when its name also says it is pressed.
      const Rgba disc = disabled ? Rgba{130, 130, 130, 255} : (pressed ? r.colour.shade(0.7) : r.colour);
      const int artH = static_cast<int>(std::lround(r.h * share));
      // A key without a pictogram shows the label from the table, which may be empty.
      if (!hasPictogram(key)) return inset(iconDisc(artW, artH, disc, r.label), r.w, r.h);
      Canvas c = iconDisc(artW, artH, disc, "");
      // Drawn on the reduced disc before it is set into the full picture, so the sign is placed on
      // the art and not on the margins.
      drawPictogram(c, key);
      return inset(c, r.w, r.h);
    }
    // Tall pictures and the named ones are grounds for other things to stand on, so they get a
    // panel or a strip and not a glossy button.
    if (r.h >= 200 || key == "BuyDialogBlue" || key == "EndGameBG" || key == "ChallengeScreenTable" ||
        key == "ChallengeMsg" || key == "LevelFlag" || key == "ItemBracket" || key == "RewardBG" ||
        startsWith(key, "XPBar") || key == "LangBar" || key == "MainMenuLelBar" || key == "TradeUpBarBG" ||
        key == "navBar" || key == "Logo" || key == "Paused" || key == "Rate" || key == "KickBallOver" ||
        key == "JumpOver" || key == "TipZuno" || key == "Cards" || key == "DemoCardBack") {
      if (startsWith(key, "XPBar") || key == "TradeUpBarBG" || key == "navBar" || key == "LangBar" ||
          key == "MainMenuLelBar" || key == "Devider") {
        Canvas c(r.w, r.h);
        // The middle piece has no outline, because its sides meet the start and finish pieces and
        // a line there would cut the bar up.
        c.roundRect(0, 0, r.w, r.h, r.h * 0.4, r.colour, kInk, key == "XPBarMiddle" ? 0 : 2);
        return c;
      }
      if (key == "ChallengeScreenTable") return rowTable(r.w, r.h);
      return panel(r.w, r.h, r.colour);
    }
    // Only the width is reduced for flat buttons: a 400 x 100 picture at half share holds a button
    // 200 x 100 in its middle.
    return inset(button(artW, r.h, r.colour, r.label, pressed, disabled), r.w, r.h);
  }

  // Anything else: a labelled tile in a colour of its own.
  Canvas c(96, 96);
  // The colour is hashed from the whole path and not the stem, so files of the same name in two
  // folders can still be told apart.
  c.roundRect(0, 0, 96, 96, 16, hashColour(p), kInk, 3);
  centredLabel(c, name, 48, 48, 88, 40, kWhite);
  return c;
}

}  // namespace

namespace {
Canvas paintCanvas(const Asset& asset) {
  // The kind is tested first, then the exact paths of skeleton parts, and the name rules come last
  // because they match loosely and could claim a part's picture.
  if (asset.kind == AssetKind::Sheet) return paintSheet(asset);
  for (const PartImage& part : rigImages()) {
    if (part.path == asset.path) return paintPart(part);
  }
  return paintNamed(asset.path);
}
}  // namespace

// The canvas is a temporary, so its pixels are moved out and not copied.
eng::PixelImage paintImage(const Asset& asset) { return paintCanvas(asset).take(); }

// Paints the whole picture again to learn its texts, so it costs as much as paintImage. The result
// is returned by value, which copies the list before the temporary canvas is gone.
std::vector<std::string> textsOnImage(const Asset& asset) { return paintCanvas(asset).texts(); }

}  // namespace assetgen
