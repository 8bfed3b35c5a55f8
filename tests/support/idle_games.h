// An Android games service that is signed in and does nothing: test fakes derive from it and
// override only the calls they watch or hold.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/android_games.h"

namespace testing_support {

class IdleAndroidGames : public eng::AndroidGamesService {
 public:
  void init(std::function<void(bool)>) override {}
  void signIn(bool, std::function<void(bool)>) override {}
  bool isSignedIn() const override { return true; }
  void loadScores(const eng::LeaderboardQuery&,
                  std::function<void(const eng::LeaderboardReply&)>) override {}
  void submitScore(const std::string&, std::int64_t, std::optional<std::string>,
                   std::function<void(bool)>) override {}
  void showLeaderboards(const std::string&) override {}
  void unlockAchievement(const std::string&) override {}
  void showAchievements() override {}
  void openSnapshot(const std::string&, bool,
                    std::function<void(std::shared_ptr<eng::Snapshot>)>) override {}
  void saveSnapshot(const std::shared_ptr<eng::Snapshot>&, const std::string&,
                    std::function<void(bool)>) override {}
};

}  // namespace testing_support
