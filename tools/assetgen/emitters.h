// The placeholder particle emitter files, in the emitter record's keys, and their textures.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

struct EmitterFile {
  std::string path;
  nlohmann::json json;
  std::string texturePath;  // where its textureFileName resolves (beside the file)
};

const std::vector<EmitterFile>& emitterFiles();

// Every key an emitter record carries; each generated file holds all of them.
const std::vector<std::string>& emitterKeys();

}  // namespace assetgen
