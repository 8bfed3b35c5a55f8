// Drawn figures that several placeholder pictures share (stars, footballs, cups), and the
// pictograms of the menu's buttons: what a button does is drawn, not written, so the pictures
// read the same in every language.
#pragma once

#include <string_view>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// The corners of a star around (cx, cy), outer radius first, clockwise from the top.
std::vector<Pt> starPoints(double cx, double cy, double rOut, double rIn, int points = 5);
// A football of radius r; `pattern` picks one of four patch designs.
void football(Canvas& c, double cx, double cy, double r, Rgba body, Rgba patch, int pattern);

// True when the round button images of this rule key ("StatsUp", "UnMute", "LangDown"...;
// pressed twins share their key) show a pictogram instead of a word.
bool hasPictogram(std::string_view key);
// Draws that pictogram over the button's disc, which fills the canvas.
void drawPictogram(Canvas& c, std::string_view key);

// Signs that stand in for words on buttons and panels, centred on (cx, cy) within radius r.
void pauseBars(Canvas& c, double cx, double cy, double r, Rgba colour);
void playTriangle(Canvas& c, double cx, double cy, double r, Rgba colour);
void house(Canvas& c, double cx, double cy, double r);
void cross(Canvas& c, double cx, double cy, double r, Rgba colour);
void checkMark(Canvas& c, double cx, double cy, double r, Rgba colour);
void padlock(Canvas& c, double cx, double cy, double r);
void shirt(Canvas& c, double cx, double cy, double r, Rgba colour);
void flame(Canvas& c, double cx, double cy, double r);
void goalFrame(Canvas& c, double cx, double cy, double r);
// A ball flying off a foot along a high arc (`high`) or a flat one: the two kicking pads.
void kickArc(Canvas& c, double cx, double cy, double r, bool high);
// A screen playing a film: watch an advert.
void videoScreen(Canvas& c, double cx, double cy, double r);
// An arrowed path from `from` over `top` to `to`, the move a lesson teaches.
void moveArrow(Canvas& c, Pt from, Pt top, Pt to, double width, Rgba colour);
// A footballer of height h standing (or leaping, `legsTucked`) with its feet at (cx, footY),
// facing right, a face on its head.
void player(Canvas& c, double cx, double footY, double h, Rgba shirtColour, bool legsTucked = false);
// A face on a head of radius r: eyes looking right and a smile.
void face(Canvas& c, double cx, double cy, double r);

// A fanned stack of three cards (the Packs button's icon).
Canvas cardFan(int w, int h);
// The game's name as a wordmark: heavy slanted gold letters with a football for the O.
Canvas wordmark(int w, int h);

}  // namespace assetgen
