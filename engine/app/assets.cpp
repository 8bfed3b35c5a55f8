/*
 * Maps relative asset names to files by trying each root in order, so an earlier root overrides a
 * later one. Every lookup passes the path check before touching the disk. resolveAsset adds a
 * warning on top of the quiet findAsset and records the path in a shared set, which missingAssets
 * reads back. The mutex guards that set only, not the list of roots.
 */
#include "engine/app/assets.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "config/build_paths.h"

namespace eng {
namespace {

std::vector<std::filesystem::path>& roots() {
  static std::vector<std::filesystem::path> r = {config::kAssetRoot, config::kGeneratedAssetRoot};
  return r;
}

std::mutex& warnMutex() {
  static std::mutex m;
  return m;
}

std::set<std::string>& warned() {
  static std::set<std::string> w;
  return w;
}

void warnOnce(std::string_view rel, const char* why) {
  std::lock_guard lock(warnMutex());
  // The path alone is the key, so it is reported once until clearMissingAssets empties the set.
  if (warned().insert(std::string(rel)).second) {
    std::fprintf(stderr, "warning: asset '%.*s' %s\n", static_cast<int>(rel.size()), rel.data(), why);
  }
}

}  // namespace

bool isSafeRelativePath(std::string_view rel) {
  if (rel.empty() || rel.front() == '/' || rel.front() == '\\') return false;
  // A NUL byte would cut the name short once it reaches the system as a C string.
  if (rel.find('\0') != std::string_view::npos || rel.find('\\') != std::string_view::npos) {
    return false;
  }
  std::filesystem::path p{std::string(rel)};
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

const std::vector<std::filesystem::path>& assetRoots() { return roots(); }

void setAssetRoots(std::vector<std::filesystem::path> r) { roots() = std::move(r); }

std::optional<std::filesystem::path> findAsset(std::string_view rel) {
  if (!isSafeRelativePath(rel)) return std::nullopt;
  for (const auto& root : roots()) {
    std::filesystem::path p = root / std::string(rel);
    std::error_code ec;
    // With an error code, an unreadable entry counts as not found instead of throwing, and the
    // next root is tried.
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> resolveAsset(std::string_view rel) {
  if (!isSafeRelativePath(rel)) {
    warnOnce(rel, "refused: not a relative path inside the asset folders");
    return std::nullopt;
  }
  auto found = findAsset(rel);
  if (!found) warnOnce(rel, "is missing");
  return found;
}

std::optional<std::filesystem::path> resolveAssetBeside(std::string_view baseRel,
                                                        std::string_view rel) {
  if (isSafeRelativePath(baseRel) && isSafeRelativePath(rel)) {
    std::filesystem::path dir = std::filesystem::path(std::string(baseRel)).parent_path();
    if (!dir.empty()) {
      // For "fx/fire.json" and "spark.png" this tries "fx/spark.png" quietly; only a miss of the
      // plain "spark.png" below is warned about.
      if (auto p = findAsset((dir / std::string(rel)).generic_string())) return p;
    }
  }
  return resolveAsset(rel);
}

std::vector<std::string> missingAssets() {
  std::lock_guard lock(warnMutex());
  return {warned().begin(), warned().end()};
}

void clearMissingAssets() {
  std::lock_guard lock(warnMutex());
  warned().clear();
}

}  // namespace eng
