/*
 * Turns a text script of timed input into events and plays them through the same Input queue that
 * real touches and keys use. Parsing checks each line, stops at the first malformed one and sorts
 * the events by time. The driver registers as an input source, so every input step first lifts the
 * fingers of earlier taps and then runs the events whose time has come, ahead of that step's
 * dispatch. Call play first, then step the app, for instance with runScript, until finished.
 */
#include "engine/input/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/app/app_config.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/input/input.h"

namespace eng {

namespace {

using Command = ScriptEvent::Command;

// The length of the UTF-8 sequence of a printable character starting at s[i], or 0 when the
// byte there starts none: a control byte, DEL, a C1 control, or bytes that are not UTF-8.
std::size_t printableLength(std::string_view s, std::size_t i) {
  // Past the end this gives 0, below every lower bound used here, so a sequence cut short fails
  // its range check.
  auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned c = byte(i);
  if (c >= 0x20 && c < 0x7f) return 1;
  auto follows = [&](std::size_t k, unsigned lo, unsigned hi) {
    return byte(k) >= lo && byte(k) <= hi;
  };
  // After 0xc2 the second byte starts at 0xa0, since 0x80 to 0x9f there encode the C1 controls: c2
  // 9b gives 0, c3 a9 gives 2.
  if (c >= 0xc2 && c <= 0xdf) return follows(i + 1, c == 0xc2 ? 0xa0 : 0x80, 0xbf) ? 2 : 0;
  if (c >= 0xe0 && c <= 0xef) {
    // The narrowed ranges refuse overlong forms after 0xe0 and surrogates after 0xed.
    const unsigned lo = c == 0xe0 ? 0xa0 : 0x80, hi = c == 0xed ? 0x9f : 0xbf;
    return follows(i + 1, lo, hi) && follows(i + 2, 0x80, 0xbf) ? 3 : 0;
  }
  if (c >= 0xf0 && c <= 0xf4) {
    // Likewise, 0xf0 refuses overlong forms and 0xf4 stops at U+10FFFF, the last code point.
    const unsigned lo = c == 0xf0 ? 0x90 : 0x80, hi = c == 0xf4 ? 0x8f : 0xbf;
    return follows(i + 1, lo, hi) && follows(i + 2, 0x80, 0xbf) && follows(i + 3, 0x80, 0xbf) ? 4
                                                                                              : 0;
  }
  return 0;
}

// Script text as an error line shows it: every byte that is not part of a printable character
// becomes \xNN and a backslash \\, so a line of the script can neither drive the terminal nor
// hide what it holds.
std::string printable(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    // Doubling the backslash keeps a literal \x1b typed in the script distinct from an escaped
    // byte 1b.
    if (s[i] == '\\') {
      out += "\\\\";
      ++i;
    } else if (std::size_t n = printableLength(s, i); n > 0) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      // Room for four characters and the terminator. The cast matters: a negative char would widen
      // and print more than two digits.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(s[i]));
      out += hex;
      ++i;
    }
  }
  return out;
}

// The words are views into s and must not outlive it; parseLine also uses their addresses to find
// its place in the line. Carriage returns count as blanks, so CRLF files parse alike.
std::vector<std::string_view> splitWords(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word must be consumed, so "12px" is refused; from_chars accepts "inf" and "nan", which
// the finite check turns away.
std::optional<double> toNumber(std::string_view w) {
  double v = 0;
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc{} || end != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A value too big for int fails through ec, and "1.5" fails because parsing stops at the point.
std::optional<int> toFinger(std::string_view w) {
  int v = 0;
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc{} || end != w.data() + w.size() || v < 0) return std::nullopt;
  return v;
}

// Parses one line that is not blank; gives the error text for a malformed one.
std::optional<std::string> parseLine(std::string_view text, ScriptEvent& e) {
  // The caller skips blank lines, so words[0] exists.
  auto words = splitWords(text);
  auto ms = toNumber(words[0]);
  if (!ms || *ms < 0) return "bad time \"" + std::string(words[0]) + "\"";
  e.ms = *ms;
  if (words.size() < 2) return std::string("missing command");
  const std::string_view cmd = words[1];
  const std::size_t args = words.size() - 2;
  // Counts what follows the time and the command: "100 tap 5" reports that tap takes 2 values, not
  // 1.
  auto wantArgs = [&](std::size_t n) -> std::optional<std::string> {
    if (args == n) return std::nullopt;
    return std::string(cmd) + " takes " + std::to_string(n) + " values, not " + std::to_string(args);
  };
  // Reads two words without a bounds check, so wantArgs has to pass first.
  auto point = [&](std::size_t first) -> std::optional<std::string> {
    auto x = toNumber(words[first]), y = toNumber(words[first + 1]);
    if (!x || !y) return "bad coordinates \"" + std::string(words[first]) + " " +
                         std::string(words[first + 1]) + "\"";
    e.x = *x;
    e.y = *y;
    return std::nullopt;
  };
  if (cmd == "down" || cmd == "move" || cmd == "up") {
    e.command = cmd == "down" ? Command::Down : cmd == "move" ? Command::Move : Command::Up;
    if (auto err = wantArgs(3)) return err;
    auto finger = toFinger(words[2]);
    if (!finger) return "bad finger id \"" + std::string(words[2]) + "\"";
    e.finger = *finger;
    return point(3);
  }
  if (cmd == "tap") {
    e.command = Command::Tap;
    if (auto err = wantArgs(2)) return err;
    return point(2);
  }
  if (cmd == "tapname") {
    e.command = Command::TapName;
    // The name is the rest of the line: names may hold blanks.
    std::size_t at = static_cast<std::size_t>(cmd.data() - text.data()) + cmd.size();
    // Cut from the line itself rather than rebuilt from words, so blanks inside a name survive
    // while those around it are trimmed.
    std::string_view rest = text.substr(at);
    auto first = rest.find_first_not_of(" \t\r");
    auto last = rest.find_last_not_of(" \t\r");
    if (first == std::string_view::npos) return std::string("tapname needs a name");
    e.arg = std::string(rest.substr(first, last - first + 1));
    return std::nullopt;
  }
  if (cmd == "key") {
    e.command = Command::KeyBack;
    if (auto err = wantArgs(1)) return err;
    if (words[2] != "back") return "unknown key \"" + std::string(words[2]) + "\"";
    return std::nullopt;
  }
  if (cmd == "capture") {
    e.command = Command::Capture;
    if (auto err = wantArgs(1)) return err;
    std::string file(words[2]);
    if (!isPngFileName(file)) {
      return "capture needs a .png file, not \"" + file + "\"";
    }
    e.arg = file;
    return std::nullopt;
  }
  for (auto [name, c] : {std::pair{"suspend", Command::Suspend}, {"resume", Command::Resume},
                         {"quit", Command::Quit}}) {
    if (cmd == name) {
      e.command = c;
      return wantArgs(0);
    }
  }
  return "unknown command \"" + std::string(cmd) + "\"";
}

}  // namespace

// On an error only error and errorLine are filled in; the events parsed so far are dropped.
ScriptParse parseInputScript(std::string_view text) {
  ScriptParse out;
  InputScript script;
  int lineNo = 0;
  std::size_t pos = 0;
  // The last line sets pos to one past the size, which ends the loop; an empty text still makes
  // one pass, over a blank line.
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // A # starts a comment wherever it stands, so a name given to tapname cannot contain one.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (splitWords(line).empty()) continue;
    ScriptEvent e;
    e.line = lineNo;
    if (auto err = parseLine(line, e)) {
      out.errorLine = lineNo;
      // Messages quote words of the script, hence the escaping.
      out.error = "line " + std::to_string(lineNo) + ": " + printable(*err);
      return out;
    }
    script.events.push_back(std::move(e));
  }
  // Stable, so events with equal times keep their file order and a down stays ahead of its up.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
  out.script = std::move(script);
  return out;
}

ScriptParse loadInputScript(const std::filesystem::path& file) {
  // Only a plain file is a script: a folder would read as an empty one, a device never end.
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
  if (!in.is_open()) {
    ScriptParse out;
    out.error = (std::filesystem::exists(file, ec) ? "not a file: " : "cannot read the script ") +
                printable(file.string());
    return out;
  }
  std::ostringstream text;
  // An empty file leaves text empty and parses to a script with no events.
  text << in.rdbuf();
  return parseInputScript(text.str());
}

// Sources run before the queue is dispatched, so what feed queues is delivered in the same input
// step.
ScriptDriver::ScriptDriver(App& app) : app_(app), input_(app.service<Input>()) {
  source_ = input_.addSource([this] { feed(); });
}

ScriptDriver::~ScriptDriver() {
  // Looked up again rather than reached through input_, so nothing is removed when the app has no
  // Input service to give.
  if (auto* input = app_.findService<Input>()) input->removeSource(source_);
}

// Times are compared with the app's clock, not with the moment of this call, so events already
// past run at the next feed. At equal times the earlier script's events go first.
void ScriptDriver::play(InputScript script) {
  // What is still pending of an earlier script stays; the new events join in time order.
  std::vector<ScriptEvent> rest(pending_.begin() + static_cast<std::ptrdiff_t>(next_), pending_.end());
  rest.insert(rest.end(), script.events.begin(), script.events.end());
  std::stable_sort(rest.begin(), rest.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
  pending_ = std::move(rest);
  next_ = 0;
}

// A last tap keeps the script unfinished until its ended phase is queued.
bool ScriptDriver::finished() const { return next_ >= pending_.size() && lifts_.empty(); }

void ScriptDriver::feed() {
  const std::int64_t frame = app_.frameNumber();
  // Fingers of earlier frames' taps lift first, so a tap spans exactly one frame.
  auto lifts = std::move(lifts_);
  lifts_.clear();
  for (auto& [downFrame, finger] : lifts) {
    // A tap made in frame 7 is lifted by the first feed that sees a later frame number.
    if (downFrame < frame) {
      input_.queueTouch(TouchPhase::Ended, finger, liftAt_[finger].x, liftAt_[finger].y);
      liftAt_.erase(finger);
    } else {
      lifts_.emplace_back(downFrame, finger);
    }
  }
  // All events due run in this one step: with clock readings of 96 and then 112, one at 100 ms
  // runs at 112. Quit or a failed tapname holds back those after it.
  while (next_ < pending_.size() && pending_[next_].ms <= app_.now() && !app_.isExiting()) {
    run(pending_[next_++]);
  }
}

void ScriptDriver::run(const ScriptEvent& e) {
  switch (e.command) {
    case Command::Down: down(e.finger, e.x, e.y); break;
    case Command::Move: move(e.finger, e.x, e.y); break;
    case Command::Up: up(e.finger, e.x, e.y); break;
    case Command::Tap: tap(e.x, e.y); break;
    // The object is searched for now, while touches queued in this same step still wait for
    // dispatch. What a tap opens can therefore be named only from a later frame on.
    case Command::TapName:
      if (!tapName(e.arg)) {
        std::string msg = "line " + std::to_string(e.line) + ": no shown object named \"" +
                          printable(e.arg) + "\"";
        // Keeps the first failure only; later ones are still printed.
        if (!failure_) failure_ = msg;
        std::fprintf(stderr, "script %s\n", msg.c_str());
        app_.exit(1);
      }
      break;
    case Command::KeyBack: keyBack(); break;
    case Command::Suspend: suspend(); break;
    case Command::Resume: resume(); break;
    case Command::Capture: app_.captureScreen(e.arg); break;
    case Command::Quit: app_.exit(0); break;
  }
}

void ScriptDriver::down(int finger, double x, double y) { input_.queueTouch(TouchPhase::Began, finger, x, y); }
void ScriptDriver::move(int finger, double x, double y) { input_.queueTouch(TouchPhase::Moved, finger, x, y); }
void ScriptDriver::up(int finger, double x, double y) { input_.queueTouch(TouchPhase::Ended, finger, x, y); }

void ScriptDriver::tap(double x, double y) {
  // A fresh id for every tap, so taps that overlap never share a finger.
  int finger = nextTapFinger_++;
  input_.queueTouch(TouchPhase::Began, finger, x, y);
  lifts_.emplace_back(app_.frameNumber(), finger);
  liftAt_[finger] = Point{x, y};
}

// Taps the centre of the bounds: x from 100 to 180 and y from 40 to 60 give 140, 50. The touch is
// then hit-tested like any other, so an object lying on top may take it. An object with empty
// bounds counts as not found.
bool ScriptDriver::tapName(const std::string& name) {
  auto obj = find(name);
  if (!obj) return false;
  Bounds b = obj->contentBounds();
  if (b.empty()) return false;
  tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  return true;
}

// Both phases go out in one step, down before up, after that step's touches.
void ScriptDriver::keyBack() {
  input_.queueKey("back", KeyPhase::Down);
  input_.queueKey("back", KeyPhase::Up);
}

void ScriptDriver::suspend() { app_.postSystemEvent(SystemEventType::ApplicationSuspend); }
void ScriptDriver::resume() { app_.postSystemEvent(SystemEventType::ApplicationResume); }

void ScriptDriver::runFrames(int n) { app_.stepFrames(n); }

// False means that maxFrames ran out or the app began to exit with events or lifts still waiting.
bool ScriptDriver::runScript(int maxFrames) {
  for (int i = 0; i < maxFrames && !finished() && !app_.isExiting(); ++i) app_.step();
  return finished();
}

DisplayObjectPtr ScriptDriver::find(const std::string& name) const {
  return findTopmostShown(app_.stagePtr(), name);
}

// Gives no value when the object is missing or is not a Text; a Text with no characters gives an
// empty string.
std::optional<std::string> ScriptDriver::textOf(const std::string& name) const {
  auto obj = find(name);
  if (auto* text = dynamic_cast<Text*>(obj.get())) return text->text();
  return std::nullopt;
}

}  // namespace eng
