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

// A fanned stack of three cards (the Packs button's icon).
Canvas cardFan(int w, int h);
// The game's name as a wordmark: heavy slanted gold letters with a football for the O.
Canvas wordmark(int w, int h);

}  // namespace assetgen
