// What the soak's bot and checks see of the screen in one frame: one walk over the display list
// gives the topmost shown object of every name, the shown pieces of the runner's obstacle group,
// the count of display objects, and the first transform (or attached body) that is not finite.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/app.h"
#include "engine/display/display_object.h"

namespace soak {

struct ScreenView {
  // The topmost shown object of each name (drawn last among the shown ones).
  std::unordered_map<std::string, eng::DisplayObjectPtr> shown;
  // Content bounds of the shown children of the runner's obstacle group.
  std::vector<eng::Bounds> obstacles;
  // The display objects on the stage, shown or not, but for the views of hidden scenes.
  std::size_t objects = 0;
  // The first object whose transform or body holds a NaN or an infinity, described.
  std::optional<std::string> notFinite;

  bool has(const std::string& name) const { return shown.count(name) != 0; }
  eng::DisplayObjectPtr get(const std::string& name) const {
    auto it = shown.find(name);
    return it == shown.end() ? nullptr : it->second;
  }
  // The text of the shown text object of that name, or empty.
  std::string text(const std::string& name) const;
};

// Walks the app's stage once.
ScreenView look(eng::App& app);

}  // namespace soak
