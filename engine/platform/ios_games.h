// The iOS games service and the iOS key-value cloud store.
//
// Desktop stand-ins: the games service keeps submitted scores and unlocked achievements in
// platform/ios_games.json; the store is one JSON object of texts in platform/cloud/keyvalue.json.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/json_util.h"

namespace eng {

class App;
class Standins;

class IosGamesService {
 public:
  virtual ~IosGamesService() = default;

  // Starts the service for the platform's game centre; done (optional) hears whether it failed.
  virtual void init(std::function<void(bool isError)> done = {}) = 0;
  // Submits a score to a leaderboard category; nothing is answered.
  virtual void submitScore(const std::string& category, std::int64_t score) = 0;
  // Unlocks an achievement by identifier (fully done); nothing is answered.
  virtual void unlockAchievement(const std::string& achievementId) = 0;
  // The service's screens; the leaderboards one in a time scope ("today", "week", "all").
  virtual void showLeaderboards(const std::string& timeScope = "all") = 0;
  virtual void showAchievements() = 0;
};

// The iOS key-value cloud store. Both calls answer at once.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The text stored under the key, or nothing when there is none (or the store is unreadable).
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  virtual void set(const std::string& key, const std::string& value) = 0;
};

IosGamesService& iosGamesService(App& app);
KeyValueStore& keyValueStore(App& app);

class DesktopIosGames : public IosGamesService {
 public:
  explicit DesktopIosGames(App& app);
  void init(std::function<void(bool isError)> done = {}) override;
  void submitScore(const std::string& category, std::int64_t score) override;
  void unlockAchievement(const std::string& achievementId) override;
  void showLeaderboards(const std::string& timeScope = "all") override;
  void showAchievements() override;

  bool isInitialised() const { return initialised_; }
  const std::vector<std::string>& screensShown() const { return screensShown_; }

 private:
  App& app_;
  Standins& standins_;
  bool initialised_ = false;
  std::vector<std::string> screensShown_;
};

class DesktopKeyValueStore : public KeyValueStore {
 public:
  explicit DesktopKeyValueStore(App& app);
  std::optional<std::string> get(const std::string& key) const override;
  void set(const std::string& key, const std::string& value) override;

 private:
  Standins& standins_;
  std::filesystem::path file_;
};

}  // namespace eng
