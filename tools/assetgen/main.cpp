// assetgen OUTPUT_FOLDER: writes every placeholder asset the game reads into OUTPUT_FOLDER.
#include <cstdio>
#include <filesystem>

#include "tools/assetgen/generator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::error_code ec;
  // A folder that already exists leaves ec clear, so a rerun into the same output goes on; with ec
  // passed, a failure is reported below instead of being thrown.
  std::filesystem::create_directories(root, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot make %s: %s\n", root.string().c_str(), ec.message().c_str());
    return 1;
  }
  const auto failed = assetgen::generateAll(root);
  for (const auto& path : failed) std::fprintf(stderr, "assetgen: could not write %s\n", path.c_str());
  std::printf("assetgen: %zu assets in %s\n", assetgen::assetManifest().size() - failed.size(), root.string().c_str());
  // Status 1 stands for a failed folder or asset, 2 for a wrong argument count.
  return failed.empty() ? 0 : 1;
}
