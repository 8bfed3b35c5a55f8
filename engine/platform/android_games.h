// The Android games service: sign-in, leaderboards, achievements and saved-game snapshots.
//
// Completions (initialise, sign-in, score loads, submissions, snapshot open and save) arrive
// through the event loop in a later frame, never inside the call. isSignedIn answers at once.
//
// Desktop stand-in: one local player. Its scores and achievements live in platform/games.json,
// snapshots in platform/cloud/snapshots/<name>.json, and platform/rivals.json may seed other
// players' entries so ranks can be staged:
//   {"<leaderboard id>": [{"id": "r1", "name": "Rival", "score": 900, "tag": "Kolani",
//                          "time": 1798761600}]}
// (an entry without "time" belongs to every day). Without sign-in, loads, submissions and
// snapshots fail as they do on the phone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/json_util.h"

namespace eng {

class App;
class Standins;

struct LeaderboardPlayer {
  std::string name = {};
  std::string id = {};
};

// One entry of a score list as the service delivers it.
struct LeaderboardEntry {
  std::optional<LeaderboardPlayer> player = {};
  std::int64_t rank = 0;  // 1 for the best
  std::int64_t score = 0;
  std::string formattedRank = {};  // the service's display texts
  std::string formattedScore = {};
  std::optional<std::string> tag = {};  // the text submitted with the score
};

enum class LeaderboardSpan { Daily, Weekly, AllTime };

struct LeaderboardQuery {
  std::string leaderboardId = {};
  LeaderboardSpan span = LeaderboardSpan::Daily;
  int maxResults = 5;
  bool aroundPlayer = false;  // the entries around the player's own rank instead of the top
  bool fresh = false;         // skip the service's cache (the desktop always reads its file)
};

// A load's reply: the score list when the service carried one.
struct LeaderboardReply {
  bool isError = false;
  std::optional<std::vector<LeaderboardEntry>> scores = {};
};

// A saved-game snapshot, opened by name: its text contents, read and written in memory until
// it is saved.
class Snapshot {
 public:
  Snapshot(std::string name, std::string contents, std::string description)
      : name_(std::move(name)),
        contents_(std::move(contents)),
        description_(std::move(description)) {}
  const std::string& name() const { return name_; }
  const std::string& contents() const { return contents_; }
  void setContents(std::string text) { contents_ = std::move(text); }
  const std::string& description() const { return description_; }

 private:
  friend class DesktopAndroidGames;
  std::string name_;
  std::string contents_;
  std::string description_;
};

class AndroidGamesService {
 public:
  virtual ~AndroidGamesService() = default;

  // Starts the service; done hears whether it failed.
  virtual void init(std::function<void(bool isError)> done) = 0;
  // Signs the player in (asked by the app, or by the player when userInitiated).
  virtual void signIn(bool userInitiated, std::function<void(bool isError)> done) = 0;
  virtual bool isSignedIn() const = 0;

  // Loads a score list; done always runs, with an error and no list when the load failed.
  virtual void loadScores(const LeaderboardQuery& query,
                          std::function<void(const LeaderboardReply&)> done) = 0;
  // Submits a score with an optional tag; done (optional) hears whether it failed.
  virtual void submitScore(const std::string& leaderboardId, std::int64_t score,
                           std::optional<std::string> tag,
                           std::function<void(bool isError)> done = {}) = 0;
  // The service's own leaderboards screen (all leaderboards when the id is empty).
  virtual void showLeaderboards(const std::string& leaderboardId = {}) = 0;

  // Unlocks an achievement; nothing is answered.
  virtual void unlockAchievement(const std::string& achievementId) = 0;
  virtual void showAchievements() = 0;

  // Opens the snapshot of that name, creating an empty one when missing and create is set.
  // done gets the snapshot, or nullptr when it cannot be opened.
  virtual void openSnapshot(const std::string& name, bool create,
                            std::function<void(std::shared_ptr<Snapshot>)> done) = 0;
  // Saves the snapshot's contents with a description; done (optional) hears whether it failed.
  virtual void saveSnapshot(const std::shared_ptr<Snapshot>& snapshot,
                            const std::string& description,
                            std::function<void(bool isError)> done = {}) = 0;
};

// The end of the daily leaderboard's day that holds the moment: the next 07:00 UTC strictly
// after it, in seconds since 1970. A day runs from 07:00 UTC to the next 07:00 UTC.
std::int64_t leaderboardDayEnd(std::int64_t epochSeconds);

// The app's Android games service (the desktop stand-in).
AndroidGamesService& androidGamesService(App& app);

// The desktop stand-in, a per-app service.
class DesktopAndroidGames : public AndroidGamesService {
 public:
  static constexpr const char* kPlayerId = "desktop-player";
  static constexpr const char* kPlayerName = "Desktop Player";

  explicit DesktopAndroidGames(App& app);

  void init(std::function<void(bool isError)> done) override;
  void signIn(bool userInitiated, std::function<void(bool isError)> done) override;
  bool isSignedIn() const override { return signedIn_; }
  void loadScores(const LeaderboardQuery& query,
                  std::function<void(const LeaderboardReply&)> done) override;
  void submitScore(const std::string& leaderboardId, std::int64_t score,
                   std::optional<std::string> tag, std::function<void(bool isError)> done) override;
  void showLeaderboards(const std::string& leaderboardId = {}) override;
  void unlockAchievement(const std::string& achievementId) override;
  void showAchievements() override;
  void openSnapshot(const std::string& name, bool create,
                    std::function<void(std::shared_ptr<Snapshot>)> done) override;
  void saveSnapshot(const std::shared_ptr<Snapshot>& snapshot, const std::string& description,
                    std::function<void(bool isError)> done) override;

  // The screens asked for so far ("leaderboards", "achievements"); the desktop shows none.
  const std::vector<std::string>& screensShown() const { return screensShown_; }

 private:
  std::vector<LeaderboardEntry> ranked(const std::string& leaderboardId,
                                       LeaderboardSpan span) const;
  std::filesystem::path snapshotFile(const std::string& name) const;

  App& app_;
  Standins& standins_;
  bool initialised_ = false;
  bool signedIn_ = false;
  std::vector<std::string> screensShown_;
};

}  // namespace eng
