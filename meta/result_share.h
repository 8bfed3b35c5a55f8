// Sharing the result picture from the game-over overlay: the busy indicator, the capture of the
// whole screen into "result.png", then the share sheet of the platform. The busy indicator goes
// off on every path, a capture that failed included; any completed or dismissed sheet unlocks
// the achievement `LittleBragger`.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/display/affine.h"

namespace eng {
class ShareService;
class SystemUi;
}  // namespace eng

namespace game {

// The text shared with the picture.
inline constexpr char kShareMessage[] = "Zuno Vornets Vrim!";

struct ResultShare {
  bool isAndroid = true;
  eng::ShareService* share = nullptr;
  eng::SystemUi* systemUi = nullptr;
  // Writes the picture; false when it could not be made.
  std::function<bool(const std::filesystem::path& file)> capture;
  std::filesystem::path file;         // where the picture goes (tmp/result.png)
  std::optional<eng::Bounds> anchor;  // the Share button, for the iOS sheet's arrow
  std::function<void()> cannotShare;  // the Android alert when no sheet can be offered
  std::function<void()> shared;       // the sheet reported back (LittleBragger)
};

// Runs the share flow once.
void shareResult(const ResultShare& flow);

}  // namespace game
