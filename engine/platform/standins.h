// The desktop stand-ins' settings and their completions.
//
// On the desktop every phone service is a stand-in that keeps its state in files under the
// app's platform/ folder. platform/standins.json tells each asynchronous operation to fail or to
// wait a number of frames, so both outcomes of every branch can be staged:
//
//   {
//     "gamesInit":       {"fail": false, "delayFrames": 0},   Android games service start
//     "signIn":          {"fail": true},                       Android sign-in
//     "leaderboardLoad": {"delayFrames": 10},                  score list loads
//     "scoreSubmit":     {},                                   Android score submissions
//     "snapshotOpen":    {}, "snapshotSave": {},               saved-game snapshots
//     "iosGamesInit":    {},                                   iOS games service start
//     "analyticsReady":  {"delayFrames": 3},                   analytics readiness
//     "share":           {"available": true, "fail": false},   share sheet
//     "openLinks":       false,          true: web links also open in the desktop's browser
//     "launchNotification": {"alert": "...", "custom": {...}}  the app was opened from it
//   }
//
// A missing or unreadable file, or a missing entry, means: succeed, with no extra delay. Like
// every stand-in file, one that cannot be taken (garbled, nested too deep, too large) is ignored
// with one warning.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/util/file_util.h"
#include "engine/util/json_util.h"

namespace eng {

// How one stand-in operation behaves.
struct StandinOutcome {
  bool fail = false;
  int delayFrames = 0;
};

class Standins {
 public:
  // Reads platform/standins.json once.
  explicit Standins(App& app);
  ~Standins();
  Standins(const Standins&) = delete;
  Standins& operator=(const Standins&) = delete;

  StandinOutcome outcome(const std::string& operation) const;
  // A plain setting: the member `key` of the entry `operation` (or of the top level when the
  // operation is empty), as a flag, with a default.
  bool flag(const std::string& operation, const std::string& key, bool fallback) const;
  // The launch notification's entry, when the file holds one.
  std::optional<Json> launchNotification() const;

  // Delivers the operation's outcome to fn (true: succeeded) through App::post: among the
  // completions of the next frame's input step, or that many frames later with a delay,
  // whichever step of a frame asked. Never inside this call.
  void complete(const std::string& operation, std::function<void(bool ok)> fn);

  // A stand-in's file in platform/ (file is a path below it of the stand-in's choosing): its
  // object, or nothing when it is missing. One that is there but cannot be taken (garbled,
  // nested too deep, larger than the JSON bound, not an object) counts as missing and is named in
  // one warning, the first time it is met in the run. Reading leaves the file as it is; a state
  // file is replaced whole by the stand-in's next writeState.
  std::optional<Json> readFile(const std::string& file) const;

  // A stand-in's own state file in platform/: its object, empty when missing or unreadable (as
  // readFile), or what this frame wrote to it and has not written out yet.
  Json readState(const std::string& file) const;
  // Replaces a state file whole, through a temporary file and a rename. Outside a frame it is
  // written at once. Inside one it is written in the frame's animations step, once however
  // often the frame's input, timers, transitions, listeners and physics wrote it, so a
  // settlement's scores and achievements cost one write; what the rest of the frame writes
  // goes with the next frame's. Whatever is left when the stand-ins go is written then.
  void writeState(const std::string& file, const Json& state) const;
  // Writes out every state file this frame has changed.
  void flushStates() const;
  // Adds value to the state file's array `list` unless it is there already (unlocked
  // achievements, for one).
  void addToStateList(const std::string& file, const std::string& list,
                      const std::string& value) const;

 private:
  App& app_;
  mutable std::set<std::string> warned_;
  mutable std::map<std::string, Json> unwritten_;
  ListenerId flushHook_ = 0;
  Json settings_ = Json::object();
};

}  // namespace eng
