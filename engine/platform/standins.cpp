#include "engine/platform/standins.h"

#include <algorithm>
#include <cstdio>

#include "engine/util/file_util.h"

namespace eng {

Standins::Standins(App& app) : app_(app) {
  std::filesystem::path file = app.platformDir() / "standins.json";
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    if (auto j = readJsonObjectFile(file)) {
      settings_ = std::move(*j);
    } else {
      std::fprintf(stderr, "warning: %s is not a JSON object; every stand-in succeeds\n",
                   file.string().c_str());
    }
  }
  hook_ = app_.addStepHook(FrameStep::Input, [this] { tick(); });
}

Standins::~Standins() {
  app_.removeStepHook(hook_);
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
  if (o.delayFrames == 0) {
    app_.post(std::move(deliver));
  } else {
    // The countdown starts in the frame an undelayed completion would arrive in, so a delay
    // of n frames means n frames after that whatever part of a frame asked: a count started
    // here would lose a frame when asked from the input step before this service's own turn
    // in it. Then it is counted down once per input step and delivered in the step it ends.
    app_.post([this, frames = o.delayFrames, deliver = std::move(deliver)]() mutable {
      pending_.push_back(Pending{frames, std::move(deliver)});
    });
  }
}

void Standins::tick() {
  if (pending_.empty()) return;
  std::vector<Pending> due;
  for (auto& p : pending_) {
    if (--p.framesLeft == 0) due.push_back(std::move(p));
  }
  std::erase_if(pending_, [](const Pending& p) { return p.framesLeft <= 0; });
  for (auto& p : due) app_.guard("completion", p.fn);
}

Json Standins::readState(const std::string& file) const {
  auto j = readJsonObjectFile(app_.platformDir() / file);
  return j ? *j : Json::object();
}

void Standins::writeState(const std::string& file, const Json& state) const {
  writeFileAtomically(app_.platformDir() / file, jsonText(state));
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
