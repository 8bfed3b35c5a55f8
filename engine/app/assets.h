// Finding the game's files by the relative paths it names ("images/...", "sounds/...").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// True for a relative path that stays inside its root: not absolute, no "..", not empty.
bool isSafeRelativePath(std::string_view rel);

// The asset roots searched in order: the committed assets/ folder, then the generated
// placeholders. Tests may replace them.
const std::vector<std::filesystem::path>& assetRoots();
void setAssetRoots(std::vector<std::filesystem::path> roots);

// The file a relative asset path names under the first root that has it; nothing for an unsafe
// path or one no root has. Warns once per path that is missing or refused.
std::optional<std::filesystem::path> resolveAsset(std::string_view rel);
// The same without the warning (for probes such as "is there a committed override?").
std::optional<std::filesystem::path> findAsset(std::string_view rel);

// Resolves `rel` next to another asset (e.g. an emitter's texture beside its JSON file), then
// under the roots; never outside them.
std::optional<std::filesystem::path> resolveAssetBeside(std::string_view baseRel, std::string_view rel);

// Every missing or refused path warned about so far (scenario tests check it stays empty).
std::vector<std::string> missingAssets();
void clearMissingAssets();

}  // namespace eng
