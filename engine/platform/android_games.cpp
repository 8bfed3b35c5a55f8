/*
 * Plays a games service for one local player on top of Standins, which decides whether each
 * asynchronous request succeeds and runs its completion. init must succeed before signIn can, and
 * loads, submissions and snapshots check the sign-in inside their completion, not at the call.
 * Submitted scores are appended to a JSON state file; for a load, ranked merges them with the
 * rivals file and keeps one best row per id within the span, and loadScores cuts a page from the
 * result. Snapshots are kept apart from that state, one file each.
 */
#include "engine/platform/android_games.h"

#include <algorithm>
#include <map>

#include "engine/app/app.h"
#include "engine/platform/standins.h"
#include "engine/util/file_util.h"
#include "engine/util/wall_clock.h"

namespace eng {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kDayStartsAt = 7 * 3600;  // 07:00 UTC

// Division rounding down, where C++ rounds towards zero; moments before the first 07:00 UTC of
// 1970 need it. floorDiv(-25200, 86400) has quotient 0 and a remainder with unlike signs, so it
// gives -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// "1234567" becomes "1,234,567", the way the service writes scores.
std::string grouped(std::int64_t v) {
  // The magnitude is taken unsigned: the lowest score has no positive counterpart.
  const std::uint64_t magnitude =
      v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return v < 0 ? "-" + out : out;
}

struct Row {
  std::string id, name;
  std::int64_t score = 0;
  std::int64_t time = 0;
  // Kept apart from time, since 0 is itself a valid moment; a row that is not timed passes every
  // span.
  bool timed = false;
  std::optional<std::string> tag;
};

// The fallbacks fill in for rows without an id or name. The player's own entries are stored
// without either, so they rely on them; rivals without an id all become "rival" and count as one
// player in ranked.
void collectRows(const Json& list, std::vector<Row>& rows, const std::string& fallbackId,
                 const std::string& fallbackName) {
  if (!list.is_array()) return;
  for (const auto& e : list) {
    // A score or time beyond a whole 64-bit number counts as absent, as one of another type.
    auto score = memberNumber<std::int64_t>(e, "score");
    if (!score) continue;
    auto time = memberNumber<std::int64_t>(e, "time");
    Row r;
    r.id = readText(e, "id", fallbackId);
    r.name = readText(e, "name", fallbackName);
    r.score = *score;
    r.timed = time.has_value();
    r.time = time.value_or(0);
    if (e.contains("tag") && e["tag"].is_string()) r.tag = e["tag"].get<std::string>();
    rows.push_back(std::move(r));
  }
}

}  // namespace

// Shifts time so that days begin at 0, finds the day and steps to the next one. 0 falls in day -1,
// so its end is 25200; 25200 itself is in day 0 and gives 111600, which keeps the end strictly
// later.
std::int64_t leaderboardDayEnd(std::int64_t epochSeconds) {
  return (floorDiv(epochSeconds - kDayStartsAt, kDay) + 1) * kDay + kDayStartsAt;
}

// The stand-in's scores and achievements, in the platform folder.
constexpr const char* kStateFile = "games.json";

AndroidGamesService& androidGamesService(App& app) {
  return app.service<DesktopAndroidGames>();
}

DesktopAndroidGames::DesktopAndroidGames(App& app)
    : app_(app), standins_(app.service<Standins>()) {}

void DesktopAndroidGames::init(std::function<void(bool isError)> done) {
  standins_.complete("gamesInit", [this, done = std::move(done)](bool ok) {
    initialised_ = ok;
    if (done) done(!ok);
  });
}

// Each result replaces signedIn_, so a failed attempt while signed in signs the player out. The
// flag for who asked changes nothing here.
void DesktopAndroidGames::signIn(bool, std::function<void(bool isError)> done) {
  standins_.complete("signIn", [this, done = std::move(done)](bool ok) {
    // A sign-in before the service started cannot succeed.
    signedIn_ = ok && initialised_;
    if (done) done(!signedIn_);
  });
}

std::vector<LeaderboardEntry> DesktopAndroidGames::ranked(const std::string& leaderboardId,
                                                          LeaderboardSpan span) const {
  std::vector<Row> rows;
  Json state = standins_.readState(kStateFile);
  if (state.contains("scores") && state["scores"].is_object()) {
    auto it = state["scores"].find(leaderboardId);
    if (it != state["scores"].end()) collectRows(*it, rows, kPlayerId, kPlayerName);
  }
  if (auto rivals = standins_.readFile("rivals.json")) {
    auto it = rivals->find(leaderboardId);
    if (it != rivals->end()) collectRows(*it, rows, "rival", "Rival");
  }

  std::int64_t end = leaderboardDayEnd(app_.service<WallClock>().nowSeconds());
  // Weekly is the seven days that finish with the current one, not a calendar week. With now at
  // 25200, end is 111600 and the daily span starts at 25200.
  std::int64_t start = span == LeaderboardSpan::Daily    ? end - kDay
                       : span == LeaderboardSpan::Weekly ? end - 7 * kDay
                                                         : INT64_MIN;
  // Each player's best score in the span, earlier scores first among equals.
  std::map<std::string, Row> best;
  for (auto& r : rows) {
    // The span is half-open, so a score at exactly 07:00 belongs to the day it opens. The upper
    // bound holds for AllTime as well: a row stamped at or after the current day's end is left
    // out.
    if (r.timed && (r.time < start || r.time >= end)) continue;
    auto it = best.find(r.id);
    if (it == best.end() || r.score > it->second.score ||
        (r.score == it->second.score && r.time < it->second.time)) {
      best[r.id] = r;
    }
  }
  std::vector<Row> sorted;
  for (auto& [id, r] : best) sorted.push_back(r);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.time < b.time;
  });

  std::vector<LeaderboardEntry> out;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Row& r = sorted[i];
    // Ranks are plain positions: scores 900, 900 and 800 get 1, 2 and 3, with no shared rank.
    auto rank = static_cast<std::int64_t>(i + 1);
    out.push_back(LeaderboardEntry{.player = LeaderboardPlayer{.name = r.name, .id = r.id},
                                   .rank = rank,
                                   .score = r.score,
                                   .formattedRank = std::to_string(rank),
                                   .formattedScore = grouped(r.score),
                                   .tag = r.tag});
  }
  return out;
}

void DesktopAndroidGames::loadScores(const LeaderboardQuery& query,
                                     std::function<void(const LeaderboardReply&)> done) {
  standins_.complete("leaderboardLoad", [this, query, done = std::move(done)](bool ok) {
    LeaderboardReply reply;
    if (!ok || !signedIn_) {
      reply.isError = true;
    } else {
      auto all = ranked(query.leaderboardId, query.span);
      // A negative limit becomes 0 before the cast, which would otherwise turn it into a huge
      // count; the page is then empty.
      std::size_t max = static_cast<std::size_t>(std::max(query.maxResults, 0));
      std::size_t from = 0;
      if (query.aroundPlayer) {
        auto me = std::find_if(all.begin(), all.end(), [](const LeaderboardEntry& e) {
          return e.player && e.player->id == kPlayerId;
        });
        if (me == all.end()) {
          all.clear();  // no score of the player's in the span: an empty list
        } else {
          std::size_t at = static_cast<std::size_t>(me - all.begin());
          // Puts the player mid-page: with max 5 and the player at index 7, from is 5 and the page
          // can hold ranks 6 to 10. At index 1 from stays 0, as the unsigned subtraction would
          // wrap. Near the list's end the page is simply shorter.
          from = at >= max / 2 ? at - max / 2 : 0;
        }
      }
      std::vector<LeaderboardEntry> page;
      for (std::size_t i = from; i < all.size() && page.size() < max; ++i) page.push_back(all[i]);
      reply.scores = std::move(page);
    }
    if (done) done(reply);
  });
}

void DesktopAndroidGames::submitScore(const std::string& leaderboardId, std::int64_t score,
                                      std::optional<std::string> tag,
                                      std::function<void(bool isError)> done) {
  // Taken at the call, so a score submitted just before 07:00 counts for that day even if the
  // completion runs after it.
  std::int64_t time = app_.service<WallClock>().nowSeconds();
  standins_.complete("scoreSubmit", [this, leaderboardId, score, tag = std::move(tag), time,
                                     done = std::move(done)](bool ok) {
    bool stored = ok && signedIn_;
    if (stored) {
      Json state = standins_.readState(kStateFile);
      if (!state["scores"].is_object()) state["scores"] = Json::object();
      // Every stored submission is kept, not just the best, because the best of a day or week may
      // be lower than the all-time one.
      Json& list = state["scores"][leaderboardId];
      if (!list.is_array()) list = Json::array();
      Json entry{{"score", score}, {"time", time}};
      if (tag) entry["tag"] = *tag;
      list.push_back(std::move(entry));
      standins_.writeState(kStateFile, state);
    }
    if (done) done(!stored);
  });
}

void DesktopAndroidGames::showLeaderboards(const std::string&) {
  screensShown_.push_back("leaderboards");
}

void DesktopAndroidGames::unlockAchievement(const std::string& achievementId) {
  if (!signedIn_) return;  // the phone drops it too
  standins_.addToStateList(kStateFile, "achievements", achievementId);
}

void DesktopAndroidGames::showAchievements() {
  screensShown_.push_back("achievements");
}

std::filesystem::path DesktopAndroidGames::snapshotFile(const std::string& name) const {
  return app_.platformDir() / "cloud" / "snapshots" / (name + ".json");
}

void DesktopAndroidGames::openSnapshot(const std::string& name, bool create,
                                       std::function<void(std::shared_ptr<Snapshot>)> done) {
  standins_.complete("snapshotOpen", [this, name, create, done = std::move(done)](bool ok) {
    std::shared_ptr<Snapshot> snap;
    // The name becomes a file name, so only plain names are taken.
    if (ok && signedIn_ && isSafeFileName(name)) {
      std::filesystem::path file = snapshotFile(name);
      std::error_code ec;
      if (std::filesystem::exists(file, ec)) {
        // A garbled file cannot be opened, with or without create: it is left as it is.
        if (auto j = readJsonObjectFile(file); j && (*j)["contents"].is_string()) {
          snap = std::make_shared<Snapshot>(name, (*j)["contents"].get<std::string>(),
                                            readText(*j, "description"));
        }
      } else if (create) {
        // Nothing is written yet; the file appears with the first successful save.
        snap = std::make_shared<Snapshot>(name, "", "");
      }
    }
    if (done) done(snap);
  });
}

void DesktopAndroidGames::saveSnapshot(const std::shared_ptr<Snapshot>& snapshot,
                                       const std::string& description,
                                       std::function<void(bool isError)> done) {
  // What is saved is the contents at the moment of the call.
  std::optional<Snapshot> copy;
  // A null snapshot leaves copy empty, and the save then reports an error through done.
  if (snapshot) copy = *snapshot;
  standins_.complete("snapshotSave", [this, copy, description, done = std::move(done)](bool ok) {
    bool saved = false;
    if (ok && signedIn_ && copy && isSafeFileName(copy->name())) {
      std::filesystem::path file = snapshotFile(copy->name());
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      Json j{{"contents", copy->contents()}, {"description", description}};
      saved = writeFileAtomically(file, jsonText(j));
    }
    if (done) done(!saved);
  });
}

}  // namespace eng
