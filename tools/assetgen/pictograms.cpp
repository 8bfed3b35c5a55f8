/*
 * Draws the small symbols of the buttons and badges, plus a few larger pictures, from simple
 * canvas shapes. Nearly all sizes are fractions of one radius or height, so a symbol scales with
 * its picture, while line widths have a lower limit that keeps them visible when small. Later
 * shapes cover earlier ones, so the order of the calls decides what lies in front and where
 * outlines are hidden. drawPictogram() picks a painter by key and hands it the canvas centre and a
 * radius; hasPictogram() tells beforehand which keys qualify. The canvas is the only state passed
 * between them.
 */
#include "tools/assetgen/pictograms.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979;

// A stroke with a dark edge, as every pictogram is drawn: ink first, then the colour inside.
void inkLine(Canvas& c, Pt a, Pt b, double w, double edge, Rgba colour) {
  // The ink stroke is wider by one edge on either side: w 10 and edge 2 give 14 of ink under 10 of
  // colour. Drawn the other way round, the ink would hide the colour.
  c.line(a, b, w + 2 * edge, kInk);
  c.line(a, b, w, colour);
}

// A circular arc as a chain of short strokes, angles in radians (0 to the right, clockwise).
void arc(Canvas& c, double cx, double cy, double r, double a0, double a1, double w, Rgba colour) {
  // About one stroke per 3 pixels of arc length, and at least 6 so that tiny arcs still look
  // round. Half a turn at radius 38 is about 119 pixels, hence 39 strokes. abs() lets the arc run
  // backwards as well.
  const int steps = std::max(6, static_cast<int>(std::abs(a1 - a0) * r / 3));
  for (int i = 0; i < steps; ++i) {
    double t0 = a0 + (a1 - a0) * i / steps, t1 = a0 + (a1 - a0) * (i + 1) / steps;
    c.line({cx + r * std::cos(t0), cy + r * std::sin(t0)},
           {cx + r * std::cos(t1), cy + r * std::sin(t1)}, w, colour);
  }
}

// The four corners of a w x h rectangle centred on (cx, cy), turned by `radians`.
std::vector<Pt> turnedRect(double cx, double cy, double w, double h, double radians) {
  const double cs = std::cos(radians), sn = std::sin(radians);
  std::vector<Pt> pts;
  for (auto [x, y] :
       {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}) {
    // A plain rotation about the centre; as y grows downwards, a positive angle turns clockwise on
    // the picture. With w 4, h 2 and a quarter turn, the corner (-2, -1) lands at (1, -2). The
    // corners stay in order round the edge, as a polygon needs.
    pts.push_back({cx + x * cs - y * sn, cy + x * sn + y * cs});
  }
  return pts;
}

// A gold cup with two handles on a stem and a foot; (cx, top) is the middle of its rim and
// `s` its height.
void cup(Canvas& c, double cx, double top, double s) {
  const double t = std::max(1.5, s * 0.05);
  // The handles go first so that the bowl covers their inner halves. For s 100 the ink ring spans
  // radii 9 to 17 and the gold one 11 to 15, which leaves 2 of ink both inside and outside.
  c.ring(cx - s * 0.33, top + s * 0.22, s * 0.17, s * 0.09, kInk);
  c.ring(cx + s * 0.33, top + s * 0.22, s * 0.17, s * 0.09, kInk);
  c.ring(cx - s * 0.33, top + s * 0.22, s * 0.15, s * 0.11, kGold);
  c.ring(cx + s * 0.33, top + s * 0.22, s * 0.15, s * 0.11, kGold);
  c.polygon({{cx - s * 0.36, top},
             {cx + s * 0.36, top},
             {cx + s * 0.2, top + s * 0.55},
             {cx - s * 0.2, top + s * 0.55}},
            kGold, kInk, t);
  // The stem starts at 0.5 s, inside the bowl that ends at 0.55 s, and runs to 0.78 s, just below
  // the top of the foot at 0.76 s. These overlaps keep gaps from opening between the parts.
  c.roundRect(cx - s * 0.07, top + s * 0.5, s * 0.14, s * 0.28, 1, kGold, kInk, t);
  c.roundRect(cx - s * 0.27, top + s * 0.76, s * 0.54, s * 0.2, s * 0.05, kGold, kInk, t);
  c.fillRect(cx - s * 0.24, top + s * 0.06, s * 0.08, s * 0.32, kWhite.withAlpha(120));
}

// Bars rising left to right: the statistics.
void bars(Canvas& c, double cx, double cy, double r) {
  const double w = r * 0.34, gap = r * 0.1, bottom = cy + r * 0.6, t = std::max(1.5, r * 0.07);
  const double heights[] = {0.55, 0.9, 1.25};
  for (int i = 0; i < 3; ++i) {
    // Three bars and two gaps make 1.22 r, centred on cx. For r 100 the bars start at -61, -17 and
    // 27 from the centre, and the last one ends at 61.
    const double x = cx - 1.5 * w - gap + i * (w + gap), h = r * heights[i];
    c.roundRect(x, bottom - h, w, h, r * 0.05, kWhite, kInk, t);
  }
  // The stroke is 2t thick and lies t below the bars' feet, so its upper edge just meets them.
  c.line({cx - r * 0.72, bottom + t}, {cx + r * 0.72, bottom + t}, t * 2, kInk);
}

// A trophy on the winners' podium: the leaderboards.
void podium(Canvas& c, double cx, double cy, double r) {
  const double t = std::max(1.5, r * 0.06), bottom = cy + r * 0.62, w = r * 0.4;
  const Rgba step{235, 235, 245, 255};
  // Each height is worked out from the shared bottom, so the steps differ only in their tops. The
  // middle one is drawn last, and its outline covers the inner edges of the other two.
  c.roundRect(cx - 1.5 * w, cy + r * 0.28, w, bottom - (cy + r * 0.28), 1, step, kInk, t);
  c.roundRect(cx + 0.5 * w, cy + r * 0.38, w, bottom - (cy + r * 0.38), 1, step, kInk, t);
  c.roundRect(cx - 0.5 * w, cy + r * 0.1, w, bottom - (cy + r * 0.1), 1, kWhite, kInk, t);
  c.text("1", cx, cy + r * 0.36, std::max(1, static_cast<int>(r * 0.06)), kInk);
  // The cup's foot ends at 0.96 of its height: for r 100 that is -62 + 67.2, about 5 below the
  // centre, a little above the middle step's top at 10.
  cup(c, cx, cy - r * 0.62, r * 0.7);
}

// A cup with a star on it: the achievements.
void trophyCup(Canvas& c, double cx, double cy, double r) {
  cup(c, cx, cy - r * 0.58, r * 1.15);
  // The star sits near the middle of the bowl, which spans -0.58 r to about 0.05 r, and has to
  // follow the cup or it would be painted over.
  c.polygon(starPoints(cx, cy - r * 0.22, r * 0.2, r * 0.09), kWhite, kInk,
            std::max(1.0, r * 0.03));
}

// A loudspeaker, with sound waves when on and a cross when muted.
void speaker(Canvas& c, double cx, double cy, double r, bool muted) {
  const double t = std::max(1.5, r * 0.06);
  // The box and cone sit left of the centre to leave room on the right for the waves or the cross,
  // which reaches 0.72 r.
  const double x = cx - r * 0.22;  // where the box meets the cone
  c.roundRect(x - r * 0.28, cy - r * 0.2, r * 0.3, r * 0.4, r * 0.05, kWhite, kInk, t);
  c.polygon({{x, cy - r * 0.2},
             {x + r * 0.38, cy - r * 0.52},
             {x + r * 0.38, cy + r * 0.52},
             {x, cy + r * 0.2}},
            kWhite, kInk, t);
  const double ex = x + r * 0.42;
  if (muted) {
    inkLine(c, {ex + r * 0.12, cy - r * 0.22}, {ex + r * 0.52, cy + r * 0.22}, r * 0.13, t, kWhite);
    inkLine(c, {ex + r * 0.12, cy + r * 0.22}, {ex + r * 0.52, cy - r * 0.22}, r * 0.13, t, kWhite);
    return;
  }
  for (double wave : {0.22, 0.44}) {
    // The angles run 56.25 degrees either side of straight right, so the waves open away from the
    // cone. Ink and white share one radius, which leaves an edge of t on both sides of the white.
    arc(c, ex - r * 0.05, cy, r * wave, -kPi / 3.2, kPi / 3.2, r * 0.12 + 2 * t, kInk);
    arc(c, ex - r * 0.05, cy, r * wave, -kPi / 3.2, kPi / 3.2, r * 0.12, kWhite);
  }
}

// A thumb raised over a fist: the social page's like.
void thumbUp(Canvas& c, double cx, double cy, double r) {
  const double t = std::max(1.5, r * 0.06);
  const Rgba cuff{40, 70, 150, 255};
  c.roundRect(cx - r * 0.62, cy - r * 0.08, r * 0.26, r * 0.62, r * 0.05, cuff, kInk, t);
  c.roundRect(cx - r * 0.26, cy - r * 0.72, r * 0.3, r * 0.82, r * 0.15, kWhite, kInk, t);
  // The fist is drawn over the thumb's base and the cuff's right edge: the thumb reaches down to
  // 0.1 r while the fist begins at -0.12 r, so the joint is hidden and they read as one hand.
  c.roundRect(cx - r * 0.4, cy - r * 0.12, r * 0.9, r * 0.7, r * 0.16, kWhite, kInk, t);
  for (double y : {0.1, 0.27}) {
    c.line({cx + r * 0.1, cy + r * y}, {cx + r * 0.46, cy + r * y}, t, kInk);
  }
}

// Two speech bubbles with a letter each: the languages.
void letters(Canvas& c, double cx, double cy, double r) {
  const double t = std::max(1.5, r * 0.06), s = r * 0.78;
  const Rgba back{255, 241, 208, 255};
  auto bubble = [&](double x, double y, Rgba fill, bool tailLeft) {
    const double tx = tailLeft ? x + s * 0.2 : x + s * 0.8;
    // The tail starts inside the bubble, at 0.9 of its height, and is drawn before it. The box
    // then hides the tail's upper outline, and only the tip down to 1.2 shows.
    c.polygon({{tx - s * 0.12, y + s * 0.9},
               {tx + s * 0.12, y + s * 0.9},
               {tx + (tailLeft ? -s * 0.2 : s * 0.2), y + s * 1.2}},
              fill, kInk, t);
    c.roundRect(x, y, s, s, s * 0.22, fill, kInk, t);
  };
  // The text takes a whole-number scale: r 50 gives s 39 and scale 3. The lower limit of 1 keeps
  // the letter from vanishing in a tiny bubble.
  const int scale = std::max(1, static_cast<int>(s / 11));
  bubble(cx - r * 0.78, cy - r * 0.78, back, true);
  c.text("A", cx - r * 0.78 + s / 2, cy - r * 0.78 + s / 2, scale, kInk);
  bubble(cx + r * 0.0, cy - r * 0.36, kWhite, false);
  c.text("Z", cx + r * 0.0 + s / 2, cy - r * 0.36 + s / 2, scale, kInk);
}

}  // namespace

void pauseBars(Canvas& c, double cx, double cy, double r, Rgba colour) {
  // The bars run from -1.35 w to -0.35 w and from 0.35 w to 1.35 w, mirror images about cx. For r
  // 100 each is 30 wide and 110 high, with 21 between them.
  const double t = std::max(1.5, r * 0.07), w = r * 0.3, h = r * 1.1;
  c.roundRect(cx - w * 1.35, cy - h / 2, w, h, w * 0.2, colour, kInk, t);
  c.roundRect(cx + w * 0.35, cy - h / 2, w, h, w * 0.2, colour, kInk, t);
}

void playTriangle(Canvas& c, double cx, double cy, double r, Rgba colour) {
  // The triangle reaches 0.6 r to the right but only 0.4 r to the left, because its weight lies
  // towards the flat side; this puts its centre of mass within 0.07 r of cx.
  c.polygon({{cx - r * 0.4, cy - r * 0.6}, {cx + r * 0.6, cy}, {cx - r * 0.4, cy + r * 0.6}}, colour,
            kInk, std::max(1.5, r * 0.07));
}

void house(Canvas& c, double cx, double cy, double r) {
  const double t = std::max(1.5, r * 0.07);
  c.roundRect(cx - r * 0.45, cy - r * 0.05, r * 0.9, r * 0.65, r * 0.05, kWhite, kInk, t);
  // The roof follows the walls and covers their top edge, which begins 0.05 r above the eaves.
  c.polygon({{cx - r * 0.7, cy}, {cx, cy - r * 0.65}, {cx + r * 0.7, cy}}, kWhite, kInk, t);
  c.roundRect(cx - r * 0.14, cy + r * 0.2, r * 0.28, r * 0.4, r * 0.04, {200, 60, 60, 255}, kInk, t);
}

void cross(Canvas& c, double cx, double cy, double r, Rgba colour) {
  const double d = r * 0.5, t = std::max(1.5, r * 0.07);
  // The strokes are finished one after the other, so the second one's ink edge cuts across the
  // first and it appears to lie on top. checkMark() inks both strokes first instead, because its
  // strokes have to join.
  inkLine(c, {cx - d, cy - d}, {cx + d, cy + d}, r * 0.26, t, colour);
  inkLine(c, {cx - d, cy + d}, {cx + d, cy - d}, r * 0.26, t, colour);
}

void checkMark(Canvas& c, double cx, double cy, double r, Rgba colour) {
  const double t = std::max(1.0, r * 0.07);
  const Pt a{cx - r * 0.55, cy}, b{cx - r * 0.15, cy + r * 0.42}, d{cx + r * 0.6, cy - r * 0.45};
  // Both ink strokes come before either coloured one; otherwise the second stroke's ink would cut
  // a dark line through the colour at the corner b.
  c.line(a, b, r * 0.28 + 2 * t, kInk);
  c.line(b, d, r * 0.28 + 2 * t, kInk);
  c.line(a, b, r * 0.28, colour);
  c.line(b, d, r * 0.28, colour);
}

void padlock(Canvas& c, double cx, double cy, double r) {
  const double t = std::max(1.5, r * 0.08);
  // With y growing downwards, the angles from pi to 2 pi pass over the top, which gives the
  // shackle. Its ends lie on the body's upper edge, and the body drawn next covers their lower
  // parts.
  arc(c, cx, cy - r * 0.1, r * 0.38, kPi, 2 * kPi, r * 0.16 + 2 * t, kInk);
  arc(c, cx, cy - r * 0.1, r * 0.38, kPi, 2 * kPi, r * 0.16, {200, 200, 210, 255});
  c.roundRect(cx - r * 0.6, cy - r * 0.1, r * 1.2, r * 0.8, r * 0.12, kGold, kInk, t);
  c.fillEllipse(cx, cy + r * 0.22, r * 0.12, r * 0.12, kInk);
  c.fillRect(cx - r * 0.05, cy + r * 0.25, r * 0.1, r * 0.25, kInk);
}

void shirt(Canvas& c, double cx, double cy, double r, Rgba colour) {
  const double t = std::max(1.5, r * 0.07);
  // The outline starts at the left of the collar, goes down the left sleeve and side, and comes
  // back up the right as a mirror image; the last point is the dip of the neck.
  c.polygon({{cx - r * 0.3, cy - r * 0.7},
             {cx - r * 0.95, cy - r * 0.35},
             {cx - r * 0.7, cy + r * 0.05},
             {cx - r * 0.5, cy - r * 0.08},
             {cx - r * 0.5, cy + r * 0.75},
             {cx + r * 0.5, cy + r * 0.75},
             {cx + r * 0.5, cy - r * 0.08},
             {cx + r * 0.7, cy + r * 0.05},
             {cx + r * 0.95, cy - r * 0.35},
             {cx + r * 0.3, cy - r * 0.7},
             {cx, cy - r * 0.5}},
            colour, kInk, t);
  c.text("10", cx, cy + r * 0.15, std::max(1, static_cast<int>(r * 0.09)), kWhite);
}

void flame(Canvas& c, double cx, double cy, double r) {
  const double t = std::max(1.5, r * 0.07);
  // The three tips differ in height, at 0.9, 0.6 and 0.45 r above the centre, which keeps the
  // flame from looking symmetrical.
  c.polygon({{cx, cy - r * 0.9},
             {cx + r * 0.3, cy - r * 0.35},
             {cx + r * 0.45, cy - r * 0.6},
             {cx + r * 0.65, cy + r * 0.1},
             {cx + r * 0.45, cy + r * 0.7},
             {cx - r * 0.45, cy + r * 0.7},
             {cx - r * 0.65, cy + r * 0.1},
             {cx - r * 0.4, cy - r * 0.45},
             {cx - r * 0.25, cy - r * 0.15}},
            {255, 120, 20, 255}, kInk, t);
  c.polygon({{cx, cy - r * 0.3}, {cx + r * 0.3, cy + r * 0.3}, {cx, cy + r * 0.62}, {cx - r * 0.3, cy + r * 0.3}},
            kGold, kGold, 0);
  // The ball spans 0.16 r to 0.6 r below the centre, inside the flame's base at 0.7 r, and comes
  // last so that it lies in front of the gold core.
  football(c, cx, cy + r * 0.38, r * 0.22, kWhite, kInk, 0);
}

void goalFrame(Canvas& c, double cx, double cy, double r) {
  const double t = std::max(1.5, r * 0.06);
  c.fillRect(cx - r * 0.95, cy + r * 0.35, r * 1.9, r * 0.4, {70, 160, 60, 255});
  // The limit is 0.61, not 0.6, because 0.2 has no exact binary value and the sum may land
  // slightly above 0.6, losing the seventh line. The horizontal lines below stop at 0.35, well
  // short of their limit.
  for (double x = -0.6; x <= 0.61; x += 0.2) {
    c.line({cx + r * x, cy - r * 0.45}, {cx + r * x, cy + r * 0.4}, t * 0.6, kWhite.withAlpha(170));
  }
  for (double y = -0.25; y <= 0.4; y += 0.2) {
    c.line({cx - r * 0.7, cy + r * y}, {cx + r * 0.7, cy + r * y}, t * 0.6, kWhite.withAlpha(170));
  }
  // The posts and the bar follow the net so that they cover its edges. The posts end 0.1 r below
  // the top of the grass, which makes them stand in it.
  inkLine(c, {cx - r * 0.75, cy + r * 0.45}, {cx - r * 0.75, cy - r * 0.5}, t * 1.6, t * 0.5, kWhite);
  inkLine(c, {cx + r * 0.75, cy + r * 0.45}, {cx + r * 0.75, cy - r * 0.5}, t * 1.6, t * 0.5, kWhite);
  inkLine(c, {cx - r * 0.75, cy - r * 0.5}, {cx + r * 0.75, cy - r * 0.5}, t * 1.6, t * 0.5, kWhite);
}

void kickArc(Canvas& c, double cx, double cy, double r, bool high) {
  // A boot at the bottom left, the ball's path rising from it to the right.
  c.roundRect(cx - r * 0.85, cy + r * 0.35, r * 0.55, r * 0.3, r * 0.12, kInk, kInk, 0);
  c.roundRect(cx - r * 0.8, cy + r * 0.38, r * 0.48, r * 0.22, r * 0.1, kWhite, kWhite, 0);
  // The path starts just beyond the toe of the boot. For r 100 a high kick goes from (-35, 35)
  // through (5, -95) to (50, -35), and a low one through (10, 0) to (75, 15).
  const Pt from{cx - r * 0.35, cy + r * 0.35};
  const Pt top = high ? Pt{cx + r * 0.05, cy - r * 0.95} : Pt{cx + r * 0.1, cy + r * 0.0};
  const Pt to = high ? Pt{cx + r * 0.5, cy - r * 0.35} : Pt{cx + r * 0.75, cy + r * 0.15};
  moveArrow(c, from, top, to, r * 0.13, kGold);
  // The ball is drawn after the arrow and over its head. It hangs 0.42 r below the end of the high
  // path, which is falling there, and sits 0.38 r above the end of the low one.
  football(c, to.x + (high ? r * 0.05 : -r * 0.05), to.y + (high ? r * 0.42 : -r * 0.38), r * 0.2,
           kWhite, kInk, 0);
}

void videoScreen(Canvas& c, double cx, double cy, double r) {
  const double t = std::max(1.5, r * 0.07);
  // Fill and outline swap their usual colours here: a dark screen with a white frame, on which the
  // gold triangle stands out.
  c.roundRect(cx - r * 0.8, cy - r * 0.5, r * 1.6, r * 1.0, r * 0.12, kInk, kWhite, t);
  playTriangle(c, cx + r * 0.05, cy, r * 0.5, kGold);
}

// At u = 0.5 the curve is a quarter of each end plus half the control point, and solving that for
// `top` gives the control point. From (0, 0) to (10, 0) with top (5, -8) it is (5, -16), and half
// of -16 is the wanted -8.
void moveArrow(Canvas& c, Pt from, Pt top, Pt to, double width, Rgba colour) {
  // A quadratic curve through `top` at its middle, drawn as short strokes, with a head at `to`.
  const Pt ctrl{2 * top.x - (from.x + to.x) / 2, 2 * top.y - (from.y + to.y) / 2};
  auto at = [&](double u) {
    const double a = (1 - u) * (1 - u), b = 2 * u * (1 - u), d = u * u;
    return Pt{a * from.x + b * ctrl.x + d * to.x, a * from.y + b * ctrl.y + d * to.y};
  };
  const int steps = 40;
  const double edge = std::max(1.0, width * 0.25);
  // The first pass lays the ink under the whole path, the second the colour, so no dash's ink
  // falls on its neighbour's colour. Both passes skip the same steps, which keeps the gaps open.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < steps; ++i) {
      // Steps 5, 11, 17, 23, 29 and 35 are left out, giving six gaps between dashes of five steps;
      // the last dash has four.
      if (i % 6 == 5) continue;  // dashes
      c.line(at(static_cast<double>(i) / steps), at((i + 1.0) / steps),
             pass ? width : width + 2 * edge, pass ? colour : kInk);
    }
  }
  // The head, pointing along the path's last stretch, its base on the path's end.
  const Pt back = at(0.95);
  // The lower limit on the length prevents a division by zero when the points coincide; the
  // direction is then zero and the head shrinks to a point.
  const double dx = to.x - back.x, dy = to.y - back.y, len = std::max(1e-6, std::hypot(dx, dy));
  const double ux = dx / len, uy = dy / len, s = width * 2;
  // (-uy, ux) is the direction turned by a quarter, used for the two base corners. For width 10, s
  // is 20: the base is 40 wide and the tip lies 36 beyond `to`, so callers must leave room past
  // the end of the path.
  c.polygon({{to.x + ux * s * 1.8, to.y + uy * s * 1.8}, {to.x - uy * s, to.y + ux * s},
             {to.x + uy * s, to.y - ux * s}},
            colour, kInk, edge);
}

// Draws only the features, so the head must already be there, as in player(). Eyes, pupils and
// mouth are all shifted to the right, which makes the face look that way.
void face(Canvas& c, double cx, double cy, double r) {
  c.fillEllipse(cx - r * 0.05, cy - r * 0.12, r * 0.13, r * 0.17, kWhite);
  c.fillEllipse(cx + r * 0.45, cy - r * 0.12, r * 0.13, r * 0.17, kWhite);
  c.fillEllipse(cx + r * 0.0, cy - r * 0.1, r * 0.07, r * 0.1, kInk);
  c.fillEllipse(cx + r * 0.5, cy - r * 0.1, r * 0.07, r * 0.1, kInk);
  // From 0.2 pi to 0.8 pi the arc passes below its centre, as y grows downwards, and so curves
  // into a smile.
  arc(c, cx + r * 0.22, cy + r * 0.1, r * 0.35, kPi * 0.2, kPi * 0.8, std::max(1.5, r * 0.1), kInk);
}

// Everything is measured up from footY in fractions of h. For h 100 and footY 200 a standing
// figure has its hips at 158, its shoulders at 128 and the middle of its head at about 116, so the
// hair ends close to 100. Tucked legs lower the hips to 172 and end at 188, clear of the ground
// line.
void player(Canvas& c, double cx, double footY, double h, Rgba shirtColour, bool legsTucked) {
  const double t = std::max(1.5, h * 0.025), head = h * 0.13;
  const Rgba skin{235, 190, 150, 255}, shorts{40, 40, 60, 255};
  const double hipY = footY - h * (legsTucked ? 0.28 : 0.42), shoulderY = footY - h * 0.72;
  // Legs, then the body, arms and head.
  if (legsTucked) {
    // The tucked legs cross, so both ink strokes come before both skin strokes; otherwise the
    // second leg's ink would cut through the first. The standing legs don't cross and can be
    // finished one at a time.
    c.line({cx - h * 0.06, hipY}, {cx + h * 0.12, hipY + h * 0.12}, h * 0.08 + 2 * t, kInk);
    c.line({cx + h * 0.06, hipY}, {cx - h * 0.1, hipY + h * 0.16}, h * 0.08 + 2 * t, kInk);
    c.line({cx - h * 0.06, hipY}, {cx + h * 0.12, hipY + h * 0.12}, h * 0.08, skin);
    c.line({cx + h * 0.06, hipY}, {cx - h * 0.1, hipY + h * 0.16}, h * 0.08, skin);
  } else {
    for (double side : {-1.0, 1.0}) {
      c.line({cx + side * h * 0.05, hipY}, {cx + side * h * 0.09, footY - h * 0.03}, h * 0.08 + 2 * t, kInk);
      c.line({cx + side * h * 0.05, hipY}, {cx + side * h * 0.09, footY - h * 0.03}, h * 0.08, skin);
      // The boot reaches 0.04 h to the left of the ankle and 0.08 h to the right on both sides, so
      // both feet point the way the face looks.
      c.roundRect(cx + side * h * 0.09 - h * 0.04, footY - h * 0.05, h * 0.12, h * 0.05, h * 0.02, kInk, kInk, 0);
    }
  }
  c.roundRect(cx - h * 0.1, hipY - h * 0.06, h * 0.2, h * 0.12, h * 0.03, shorts, kInk, t);
  c.roundRect(cx - h * 0.12, shoulderY, h * 0.24, hipY - shoulderY, h * 0.06, shirtColour, kInk, t);
  // The arms start inside the shirt and follow it, so they lie in front of the body and leave no
  // gap at the shoulder.
  c.line({cx - h * 0.1, shoulderY + h * 0.04}, {cx - h * 0.2, shoulderY + h * 0.22}, h * 0.06 + 2 * t, kInk);
  c.line({cx + h * 0.1, shoulderY + h * 0.04}, {cx + h * 0.22, shoulderY + h * 0.18}, h * 0.06 + 2 * t, kInk);
  c.line({cx - h * 0.1, shoulderY + h * 0.04}, {cx - h * 0.2, shoulderY + h * 0.22}, h * 0.06, shirtColour);
  c.line({cx + h * 0.1, shoulderY + h * 0.04}, {cx + h * 0.22, shoulderY + h * 0.18}, h * 0.06, shirtColour);
  const double headY = shoulderY - head * 0.95;
  c.ellipse(cx, headY, head, head, skin, kInk, t);
  // The hair has to come after the head, whose crown it covers, and before the face, so that it
  // can't hide the eyes.
  c.fillEllipse(cx - head * 0.1, headY - head * 0.7, head * 0.85, head * 0.4, {70, 45, 25, 255});
  face(c, cx, headY, head);
}

std::vector<Pt> starPoints(double cx, double cy, double rOut, double rIn, int points) {
  std::vector<Pt> p;
  for (int i = 0; i < points * 2; ++i) {
    // The first point is straight up and the rest follow clockwise, outer and inner in turn. Five
    // points give ten corners, 36 degrees apart; zero points give an empty list, without reaching
    // the division.
    double a = -kPi / 2 + i * kPi / points;
    double r = i % 2 ? rIn : rOut;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

void football(Canvas& c, double cx, double cy, double r, Rgba body, Rgba patch, int pattern) {
  c.ellipse(cx, cy, r, r, body, kInk, std::max(1.5, r * 0.07));
  // The pattern number wraps round, so callers can pass a running index: 5 gives stripes, like 1.
  switch (pattern % 4) {
    case 0:  // classic pentagons
      // 0.81 is about cos 36 degrees, the distance from a regular pentagon's centre to the middles
      // of its sides. The star's inner corners thus fall on the straight edges, and the star
      // becomes a pentagon.
      c.fillPolygon(starPoints(cx, cy, r * 0.32, r * 0.32 * 0.81, 5), patch);
      for (int i = 0; i < 5; ++i) {
        double a = -kPi / 2 + i * 2 * kPi / 5;
        // The outer patches lie in the directions of the pentagon's corners, 72 degrees apart.
        // They reach 0.78 + 0.2 = 0.98 r, just inside the ball's edge.
        c.fillEllipse(cx + r * 0.78 * std::cos(a), cy + r * 0.78 * std::sin(a), r * 0.2, r * 0.2,
                      patch);
      }
      break;
    case 1:  // stripes
      for (int i = -2; i <= 2; ++i)
        c.line({cx - r * 0.9, cy + i * r * 0.38}, {cx + r * 0.9, cy + i * r * 0.38}, r * 0.14,
               patch);
      break;
    case 2:  // a ring and a dot
      c.ring(cx, cy, r * 0.75, r * 0.55, patch);
      c.fillEllipse(cx, cy, r * 0.25, r * 0.25, patch);
      break;
    default:  // quarters
      c.line({cx - r, cy}, {cx + r, cy}, r * 0.16, patch);
      c.line({cx, cy - r}, {cx, cy + r}, r * 0.16, patch);
      break;
  }
  // The gloss comes last and is half transparent, so it lightens body and patches alike.
  c.fillEllipse(cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.15, kWhite.withAlpha(150));
}

// The match is exact, whereas drawPictogram() tests several groups by prefix, which lets the up
// and down variants share one drawing. A new symbol needs an entry here and a branch there: a key
// without a branch leaves the canvas as it was.
bool hasPictogram(std::string_view key) {
  for (std::string_view k :
       {"StatsUp", "StatsDown", "LeaderBoardUp", "LeaderBoardDown", "ChallengeUp", "ChallengeDown",
        "UnMute", "Mute", "FBLike", "LangUp", "LangDown", "PauseBtn", "PauseExit", "PauseResume",
        "HighKick", "LowKick", "XIcon", "AdIcon", "ownedIcon", "ChallengeBulletComplete",
        "TipCircle", "TradeUpIcon"}) {
    if (key == k) return true;
  }
  return false;
}

void drawPictogram(Canvas& c, std::string_view key) {
  const double cx = c.width() / 2.0, cy = c.height() / 2.0;
  // The shorter side counts, so a symbol fits a canvas that isn't square: 200 x 100 gives 100 / 2
  // * 0.78 = 39.
  const double r = std::min(c.width(), c.height()) / 2.0 * 0.78;  // inside the disc's rim
  if (key.starts_with("Stats"))
    bars(c, cx, cy, r);
  else if (key.starts_with("LeaderBoard"))
    podium(c, cx, cy, r);
  else if (key.starts_with("Challenge"))
    trophyCup(c, cx, cy, r);
  else if (key.starts_with("UnMute"))
    speaker(c, cx, cy, r, false);
  else if (key.starts_with("Mute"))
    speaker(c, cx, cy, r, true);
  else if (key.starts_with("FBLike"))
    thumbUp(c, cx, cy, r);
  else if (key.starts_with("Lang"))
    letters(c, cx, cy, r);
  else if (key == "PauseBtn")
    pauseBars(c, cx, cy, r, kWhite);
  else if (key == "PauseExit")
    house(c, cx, cy, r);
  else if (key == "PauseResume")
    playTriangle(c, cx, cy, r, kWhite);
  else if (key == "HighKick" || key == "LowKick")
    kickArc(c, cx, cy, r, key == "HighKick");
  else if (key == "XIcon")
    cross(c, cx, cy, r, kWhite);
  else if (key == "AdIcon")
    videoScreen(c, cx, cy, r);
  else if (key == "ownedIcon" || key == "ChallengeBulletComplete")
    checkMark(c, cx, cy, r, kWhite);
  else if (key == "TradeUpIcon") {
    // Cards going up into a pack: an arrow rising out of a small stack.
    c.roundRect(cx - r * 0.55, cy + r * 0.05, r * 0.5, r * 0.6, r * 0.08, kWhite, kInk, std::max(1.0, r * 0.08));
    c.polygon({{cx + r * 0.25, cy - r * 0.75}, {cx + r * 0.7, cy - r * 0.1}, {cx + r * 0.42, cy - r * 0.1},
               {cx + r * 0.42, cy + r * 0.65}, {cx + r * 0.08, cy + r * 0.65}, {cx + r * 0.08, cy - r * 0.1},
               {cx - r * 0.2, cy - r * 0.1}},
              kGold, kInk, std::max(1.0, r * 0.08));
  } else if (key == "TipCircle") {
    // The timing tip: the ball meeting the middle of a ring, the moment to kick.
    c.ring(cx, cy, r * 0.95, r * 0.8, kWhite);
    // The rings and the ball leave space between them: for r 50 the white ring spans 40 to 47.5,
    // the gold one 25 to 30, and the ball has radius 16.
    c.ring(cx, cy, r * 0.6, r * 0.5, kGold);
    football(c, cx, cy, r * 0.32, kWhite, kInk, 0);
  }
}

Canvas cardFan(int w, int h) {
  Canvas c(w, h);
  const double cw = w * 0.46, ch = h * 0.66, t = std::max(1.5, w * 0.03);
  // Three cards turned about a point below the stack, the front one upright.
  const Pt pivot{w / 2.0, h * 1.05};
  const Rgba colours[] = {{60, 110, 230, 255}, {80, 170, 90, 255}, {240, 170, 20, 255}};
  // The order is the stacking order: left card, right card, then the upright one, which must stay
  // last to be in front.
  const double angles[] = {-0.38, 0.38, 0};
  for (int i = 0; i < 3; ++i) {
    // The distance from the pivot is 0.53 h, which puts the upright card's centre at 0.52 h. On an
    // 80 x 100 canvas that is (40, 52), while the left card's centre swings to about (20, 56).
    const double a = angles[i], dist = h * 1.05 - h * 0.52;
    const Pt centre{pivot.x + dist * std::sin(a), pivot.y - dist * std::cos(a)};
    c.polygon(turnedRect(centre.x, centre.y, cw, ch, a), colours[i], kInk, t);
    // The inner frame shares the card's centre and angle, so it stays parallel to the card's
    // edges.
    c.polygon(turnedRect(centre.x, centre.y, cw * 0.72, ch * 0.8, a), kClear, kWhite.withAlpha(200),
              t * 0.7);
  }
  c.polygon(starPoints(w / 2.0, h * 0.5, w * 0.13, w * 0.06), kWhite, kInk, std::max(1.0, t * 0.6));
  return c;
}

Canvas wordmark(int w, int h) {
  Canvas c(w, h);
  // Letters of one height, slanted forwards, in the screens' gold over a darker copy drawn lower.
  const double top = h * 0.2, bottom = h * 0.8, lh = bottom - top, stroke = lh * 0.2;
  // Sizes follow from h: for 100 the letters are 60 high with strokes of 12, an ink edge of about
  // 3.4 and a drop of 4. The lower limits keep edge and drop visible on a small picture.
  const double edge = std::max(2.0, stroke * 0.28), drop = std::max(2.0, h * 0.04);
  const double lw = lh * 0.56, gap = lh * 0.12, ball = lh * 0.46;  // ball: the O's radius
  const double total = 3 * lw + 2 * ball + 3 * gap;
  // The width of the word depends on h alone, about 1.78 h. For 200 x 100 it is 177.6 and starts
  // at 11.2; on a narrower canvas x0 turns negative and the word runs over both sides.
  const double x0 = (w - total) / 2;
  // The shift grows with the distance from the letters' middle height, which itself stays put: at
  // letter height 60 the top moves 6 to the right and the bottom 6 to the left, so the word
  // remains centred.
  auto slant = [&](double x, double y) { return Pt{x + (top + lh / 2 - y) * 0.2, y}; };
  std::vector<std::pair<Pt, Pt>> strokes;
  auto seg = [&](double ax, double ay, double bx, double by) {
    strokes.emplace_back(slant(ax, ay), slant(bx, by));
  };
  // Strokes are given by their centre lines, so ends and corners are pulled in by half a stroke to
  // keep the letters within lw and lh.
  const double in = stroke / 2;
  // Z
  double x = x0;
  seg(x + in, top + in, x + lw - in, top + in);
  seg(x + lw - in, top + in, x + in, bottom - in);
  seg(x + in, bottom - in, x + lw - in, bottom - in);
  // U: two stems and a rounded bottom of short strokes
  x += lw + gap;
  // The bowl's radius is half the distance between the stems' centre lines, so it meets both. For
  // h 100 it is 10.8 and its centre lies at 63.2, which brings the curve's lowest point to 74,
  // half a stroke above the letters' foot.
  const double ur = lw / 2 - in, ucy = bottom - in - ur;
  seg(x + in, top + in, x + in, ucy);
  seg(x + lw - in, top + in, x + lw - in, ucy);
  for (int i = 0; i < 12; ++i) {
    // Twelve steps of 15 degrees from pi down to 0 go from the left stem through the bottom to the
    // right one, since a positive sine points down here.
    double a0 = kPi - i * kPi / 12, a1 = kPi - (i + 1) * kPi / 12;
    seg(x + lw / 2 + ur * std::cos(a0), ucy + ur * std::sin(a0), x + lw / 2 + ur * std::cos(a1),
        ucy + ur * std::sin(a1));
  }
  // N
  x += lw + gap;
  seg(x + in, bottom - in, x + in, top + in);
  seg(x + in, top + in, x + lw - in, bottom - in);
  seg(x + lw - in, bottom - in, x + lw - in, top + in);
  // Four passes over all the strokes: the lowered copy's ink, its brown, the front's ink, then the
  // gold. Finishing one stroke at a time would draw ink lines through the joints of the letters.
  for (const auto& [a, b] : strokes)
    c.line({a.x, a.y + drop}, {b.x, b.y + drop}, stroke + 2 * edge, kInk);
  for (const auto& [a, b] : strokes)
    c.line({a.x, a.y + drop}, {b.x, b.y + drop}, stroke, kGoldShadow);
  for (const auto& [a, b] : strokes) c.line(a, b, stroke + 2 * edge, kInk);
  for (const auto& [a, b] : strokes) c.line(a, b, stroke, kGold);
  // The O is a ball.
  x += lw + gap;
  // The ball needs no slant, as its centre is at the height where the shift is zero. Its radius of
  // 0.46 lh makes it slightly lower than the letters.
  football(c, x + ball, top + lh / 2, ball, kWhite, kInk, 0);
  return c;
}

}  // namespace assetgen
