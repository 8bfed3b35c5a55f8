// Shared by the skeleton tests: reading the fixture rigs and a hook that makes plain rectangles.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/support/test_app.h"

namespace skeleton_test {

// Beside this file, so the fixtures are found whatever the working folder or environment.
inline std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

inline eng::SkeletonDataPtr load(const std::string& name, double scale = 1) {
  eng::SkeletonJson json;
  json.setScale(scale);
  eng::SkeletonLoad load = json.readFile(fixture(name));
  EXPECT_TRUE(load) << load.error;
  return load.data;
}

// Makes a rectangle per attachment and remembers which names it was asked for.
struct RectHook {
  std::vector<std::string> asked;
  std::vector<std::string> refuse;  // names it gives nothing for

  eng::SkeletonImageHook hook() {
    return [this](const eng::RegionAttachment& a) -> eng::DisplayObjectPtr {
      asked.push_back(a.name);
      for (const auto& r : refuse) {
        if (r == a.name) return nullptr;
      }
      auto rect = eng::Rect::create(0, 0, 1, 1);
      rect->setName(a.name);
      return rect;
    };
  }
};

inline std::vector<std::string> childNames(eng::Group& g) {
  std::vector<std::string> names;
  for (const auto& c : g.children()) names.push_back(c->name());
  return names;
}

}  // namespace skeleton_test
