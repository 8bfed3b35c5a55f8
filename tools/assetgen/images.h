// The placeholder pictures: one painter per kind of picture the game shows.
#pragma once

#include "engine/display/pixels.h"
#include "tools/assetgen/manifest.h"

namespace assetgen {

// The picture of an image or image-sheet entry of the manifest (never empty).
eng::PixelImage paintImage(const Asset& asset);

}  // namespace assetgen
