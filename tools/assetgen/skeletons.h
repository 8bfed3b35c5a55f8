// The placeholder skeletons: every figure's bones, slots, skins and animations in the bone-editor
// JSON layout, and the list of attachment pictures they name.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// How a body part or prop is drawn; the painter in images.cpp knows each shape.
enum class PartShape {
  Box,      // a rounded block (shirts, shorts, legs, sleeves)
  Head,     // a head with hair and eyes looking right
  Face,     // eyes and mouth on a transparent ground (the kids' separate face)
  Shoe,     // a boot pointing right
  Ball,     // a football
  Disc,     // a coin-like disc with the label on it
  Badge,    // a rounded panel with the label
  Star,     // a five-pointed star
  Ring,     // an open ring
  Finger,   // a pointing hand
  Trophy,   // a cup
  Pack,     // a card pack
  Wing,     // a feathered wing
  Net,      // a goal frame with its net
  Flame,    // a flame tongue
  Robot,    // the flying water robot's body
};

struct PartImage {
  std::string path;  // asset path of the picture, ".png" included
  int width = 0;
  int height = 0;
  PartShape shape = PartShape::Box;
  Rgba fill;
  Rgba accent;
  std::string label;
};

struct Rig {
  std::string path;
  nlohmann::json json;
};

// Every skeleton file the game reads, built once.
const std::vector<Rig>& rigs();
// Every picture their attachments name (and the hero's menu variants), each path once.
const std::vector<PartImage>& rigImages();

// The duration of an animation of a skeleton document: the last key time of its timelines.
double animationDuration(const nlohmann::json& skeleton, const std::string& animation);

}  // namespace assetgen
