// Pictures of the content area: what the game shares as its result picture.
#pragma once

#include <filesystem>

#include "engine/display/pixels.h"

namespace eng {

class App;

// Draws the stage into a picture of the content area at content resolution (480x320), with a
// transparent background; whatever lies in the letterbox margins is left out. Empty on failure.
PixelImage renderContent(App& app);
// The same picture written as a PNG file; false (with a warning) when it cannot be made.
bool captureContent(App& app, const std::filesystem::path& file);

}  // namespace eng
