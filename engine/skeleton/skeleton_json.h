// Reading skeleton files: the JSON that 2D bone-animation editors export (bones, slots, skins of
// region attachments, animations). Events, draw-order keys, constraints, meshes and other
// attachment kinds are skipped without failing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/skeleton/skeleton_data.h"

namespace eng {

// The largest skeleton file read; a larger one is refused unread, as a missing one is.
inline constexpr std::size_t maxSkeletonFileBytes = 8u << 20;

// What a read gives: the data, or an error message (file, and what is wrong in it).
struct SkeletonLoad {
  SkeletonDataPtr data;
  std::string error;
  explicit operator bool() const { return data != nullptr; }
};

class SkeletonJson {
 public:
  // The factor applied to bone positions and lengths, attachment offsets and sizes, and
  // translate keys. Rotations and scale keys are not scaled.
  void setScale(double scale) { scale_ = scale; }
  double scale() const { return scale_; }

  // Reads only the named animations; the others in the file are skipped unparsed.
  void setAnimationSubset(std::set<std::string, std::less<>> names) { subset_ = std::move(names); }
  void clearAnimationSubset() { subset_.reset(); }

  // Reads a skeleton asset by its relative path under the asset roots.
  SkeletonLoad readAsset(std::string_view relPath) const;
  // Reads a file by its filesystem path (tools and tests).
  SkeletonLoad readFile(const std::filesystem::path& file) const;
  // Reads JSON text; `origin` names it in error messages. A text nested deeper than
  // maxJsonDepth or longer than maxSkeletonFileBytes is refused.
  SkeletonLoad parse(std::string_view text, std::string_view origin = "skeleton") const;

 private:
  double scale_ = 1;
  std::optional<std::set<std::string, std::less<>>> subset_;
};

}  // namespace eng
