// The input script that drives a run (the --script option), and the same driver as a C++ API
// for scenario tests. A script has one event a line, "<ms> <command> ...", times on the frame
// clock; "#" starts a comment. Commands:
//   down|move|up <finger> <x> <y>   a finger in content units
//   tap <x> <y>                     down, then up one frame later
//   tapname <name>                  taps the centre of the topmost shown object of that name
//   key back | suspend | resume | quit | capture <file.png>
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/app/app.h"
#include "engine/display/display_object.h"

namespace eng {

class Input;

struct ScriptEvent {
  enum class Command { Down, Move, Up, Tap, TapName, KeyBack, Suspend, Resume, Capture, Quit };
  double ms = 0;
  int line = 0;  // in the script, from 1
  Command command = Command::Tap;
  int finger = 0;
  double x = 0, y = 0;
  std::string arg;  // tapname's name, capture's file
};

struct InputScript {
  std::vector<ScriptEvent> events;  // in time order (events of one time keep their order)
};

// A parsed script, or the line that is wrong (0 for a file that cannot be read) and why.
struct ScriptParse {
  std::optional<InputScript> script;
  int errorLine = 0;
  std::string error;  // "line 3: unknown command \"jmp\""
};

// Parses script text; refuses the whole script at its first malformed line.
ScriptParse parseInputScript(std::string_view text);
// Reads and parses a script file.
ScriptParse loadInputScript(const std::filesystem::path& file);

// The per-app script driver: app.service<ScriptDriver>(). It feeds due events to Input at the
// start of each input step. Scenario tests use its calls directly.
class ScriptDriver {
 public:
  explicit ScriptDriver(App& app);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Plays a script: each event is queued in the first frame that starts at or after its time.
  // A failing tapname prints its line on stderr and leaves the app with exit code 1.
  void play(InputScript script);
  // True when every event of the played scripts has been queued.
  bool finished() const;
  // The first failure of a script ("line 4: no shown object named \"next\""), if any.
  const std::optional<std::string>& failure() const { return failure_; }

  // Queue events for the next input step (content units).
  void down(int finger, double x, double y);
  void move(int finger, double x, double y);
  void up(int finger, double x, double y);
  // Down now, up one frame later, with a finger id of the driver's own.
  void tap(double x, double y);
  // Taps the centre of the topmost shown object with that name; false when there is none.
  bool tapName(const std::string& name);
  void keyBack();
  void suspend();
  void resume();

  // Runs n frames of the app.
  void runFrames(int n);
  // Runs frames until the played script is done (at most maxFrames); false when it is not.
  bool runScript(int maxFrames = 100000);

  // The topmost shown object with that name on the stage, or null.
  DisplayObjectPtr find(const std::string& name) const;
  // The text of the topmost shown text object with that name.
  std::optional<std::string> textOf(const std::string& name) const;

 private:
  void feed();
  void run(const ScriptEvent& e);

  App& app_;
  Input& input_;
  ListenerId source_ = 0;
  std::vector<ScriptEvent> pending_;
  std::size_t next_ = 0;
  std::vector<std::pair<std::int64_t, int>> lifts_;  // (frame, finger) of taps to lift
  std::unordered_map<int, Point> liftAt_;            // where each tap's finger lifts
  int nextTapFinger_ = 1000;
  std::optional<std::string> failure_;
};

}  // namespace eng
