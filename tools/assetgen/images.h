// The placeholder pictures: one painter per kind of picture the game shows.
#pragma once

#include <string>
#include <vector>

#include "engine/display/pixels.h"
#include "tools/assetgen/manifest.h"

namespace assetgen {

// The picture of an image or image-sheet entry of the manifest (never empty).
eng::PixelImage paintImage(const Asset& asset);
// The texts written on that picture, in order (empty for a picture that carries none).
std::vector<std::string> textsOnImage(const Asset& asset);

}  // namespace assetgen
