// Every sound a launch plays through the hub, by its file, for the scenario tests.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/commonData.h"
#include "engine/audio/audio.h"

namespace testing_support {

struct HeardSounds {
  HeardSounds() {
    auto inner = game::commonData().playSound;
    game::commonData().playSound = [paths = paths, inner](const eng::Sound& sound,
                                                          const eng::PlayOptions& options) {
      paths->push_back(sound.path());
      return inner ? inner(sound, options) : 0;
    };
  }
  bool heard(const std::string& file) const {
    return std::find(paths->begin(), paths->end(), file) != paths->end();
  }
  void clear() { paths->clear(); }
  std::shared_ptr<std::vector<std::string>> paths = std::make_shared<std::vector<std::string>>();
};

}  // namespace testing_support
