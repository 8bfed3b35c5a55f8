// Writes the whole placeholder set into a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace assetgen {

// Writes one asset under `root` (folders made as needed); false when it cannot be written.
bool writeAsset(const Asset& asset, const std::filesystem::path& root);

// Writes every manifest entry under `root` and removes files there that the manifest no longer
// names. Gives the paths that could not be written.
std::vector<std::string> generateAll(const std::filesystem::path& root);

}  // namespace assetgen
