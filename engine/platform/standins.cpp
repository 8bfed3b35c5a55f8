#include "engine/platform/standins.h"

#include <algorithm>
#include <cstdio>

#include "engine/util/file_util.h"

namespace eng {

Standins::Standins(App& app) : app_(app) {
  // The stand-ins are made at launch, before any of them writes: what a write cut short by a
  // kill left in their folder is never read, and goes now.
  removeTemporaryFiles(app_.platformDir());
  if (auto j = readFile("standins.json")) settings_ = std::move(*j);
  flushHook_ = app_.addStepHook(FrameStep::Animations, [this] { flushStates(); });
}

Standins::~Standins() {
  app_.removeStepHook(flushHook_);
  flushStates();
}

StandinOutcome Standins::outcome(const std::string& operation) const {
  StandinOutcome out;
  auto it = settings_.find(operation);
  if (it == settings_.end() || !it->is_object()) return out;
  out.fail = readFlag(*it, "fail");
  // Delays are counted in frames so headless runs stay reproducible; a day of frames is plenty.
  double d = readCount(*it, "delayFrames");
  out.delayFrames = static_cast<int>(std::clamp(d, 0.0, 30.0 * 86400));
  return out;
}

bool Standins::flag(const std::string& operation, const std::string& key, bool fallback) const {
  const Json* scope = &settings_;
  if (!operation.empty()) {
    auto it = settings_.find(operation);
    if (it == settings_.end() || !it->is_object()) return fallback;
    scope = &*it;
  }
  auto it = scope->find(key);
  if (it == scope->end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

std::optional<Json> Standins::launchNotification() const {
  auto it = settings_.find("launchNotification");
  if (it == settings_.end() || !it->is_object()) return std::nullopt;
  return *it;
}

void Standins::complete(const std::string& operation, std::function<void(bool ok)> fn) {
  StandinOutcome o = outcome(operation);
  auto deliver = [fn = std::move(fn), ok = !o.fail] {
    if (fn) fn(ok);
  };
  // A delay of n frames lands n frames after the undelayed completion would, whatever part of
  // a frame asked; the app keeps it with the frame's other completions.
  app_.post(std::move(deliver), o.delayFrames);
}

std::optional<Json> Standins::readFile(const std::string& file) const {
  std::filesystem::path path = app_.platformDir() / file;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  auto j = readJsonObjectFile(path);
  if (!j && warned_.insert(file).second) {
    std::fprintf(stderr,
                 "warning: %s is not a readable JSON object (garbled, nested too deep or too "
                 "large); it is ignored\n",
                 path.string().c_str());
  }
  return j;
}

Json Standins::readState(const std::string& file) const {
  if (auto it = unwritten_.find(file); it != unwritten_.end()) return it->second;
  return readFile(file).value_or(Json::object());
}

void Standins::writeState(const std::string& file, const Json& state) const {
  if (!app_.inFrame()) {
    unwritten_.erase(file);
    writeFileAtomically(app_.platformDir() / file, jsonText(state));
    return;
  }
  unwritten_[file] = state;
}

void Standins::flushStates() const {
  for (const auto& [file, state] : unwritten_) {
    writeFileAtomically(app_.platformDir() / file, jsonText(state));
  }
  unwritten_.clear();
}

void Standins::addToStateList(const std::string& file, const std::string& list,
                              const std::string& value) const {
  Json state = readState(file);
  Json& items = state[list];
  if (!items.is_array()) items = Json::array();
  if (std::find(items.begin(), items.end(), Json(value)) != items.end()) return;
  items.push_back(value);
  writeState(file, state);
}

}  // namespace eng
