/*
 * Runs scene changes one at a time: the public calls turn into Pending records, request() queues
 * or runs them, and carryOut() picks the routine that fires the phase handlers in order. Scenes
 * are made on first use and stay in scenes_, while views come and go separately inside one shared
 * layer. An overlay's fade spans frames: the step hook raises its alpha and then requests the
 * finishing step through the same queue.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/anim/timers.h"
#include "engine/anim/transitions.h"

namespace eng {

SceneManager::SceneManager(App& app) : app_(app), layer_(Group::create()) {
  layer_->setName("scenes");
  app_.stage().insert(0, layer_);
  fadeHook_ = app_.addStepHook(FrameStep::Animations, [this] { tickFade(); });
  // Scenes hold actors and controls that use other services: they go while those still exist.
  teardownHook_ = app_.addTeardownHook([this] {
    pending_.clear();
    scenes_.clear();
  });
}

SceneManager::~SceneManager() {
  // Both hooks capture this, so they have to be gone before the members they use are.
  app_.removeTeardownHook(teardownHook_);
  app_.removeStepHook(fadeHook_);
  layer_->removeSelf();
}

void SceneManager::registerScene(const std::string& name, Factory factory) {
  factories_[name] = std::move(factory);
}

void SceneManager::gotoScene(const std::string& name, SceneParams params) {
  request(Pending{.kind = Pending::Kind::Goto, .name = name, .params = std::move(params)});
}

void SceneManager::loadScene(const std::string& name, SceneParams params) {
  request(Pending{.kind = Pending::Kind::Load, .name = name, .params = std::move(params)});
}

void SceneManager::showOverlay(const std::string& name, OverlayOptions options) {
  request(Pending{.kind = Pending::Kind::ShowOverlay,
                  .name = name,
                  .params = std::move(options.params),
                  .fadeMs = options.fadeMs});
}

void SceneManager::hideOverlay() { request(Pending{.kind = Pending::Kind::HideOverlay}); }

std::string SceneManager::getSceneName(const std::string& which) const {
  if (which == "current") return current_;
  if (which == "overlay") return overlay_;
  return {};
}

Scene* SceneManager::getScene(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

void SceneManager::request(Pending p) {
  // A change asked for by a phase handler waits until the change in progress is over, so the
  // phases of two changes never interleave.
  if (busy_) {
    pending_.push_back(std::move(p));
    return;
  }
  busy_ = true;
  carryOut(p);
  while (!pending_.empty()) {
    // The record is moved out and erased before it runs, because a handler may append to pending_
    // and so reallocate the vector. Changes added meanwhile are picked up by this same loop, in
    // the order they were asked for.
    Pending next = std::move(pending_.front());
    pending_.erase(pending_.begin());
    carryOut(next);
  }
  busy_ = false;
}

void SceneManager::carryOut(Pending& p) {
  switch (p.kind) {
    case Pending::Kind::Goto: doGoto(p.name, p.params); break;
    case Pending::Kind::Load:
      if (Scene* s = ensureScene(p.name)) ensureView(*s, p.params);
      break;
    case Pending::Kind::ShowOverlay: doShowOverlay(p.name, p.params, p.fadeMs); break;
    case Pending::Kind::HideOverlay: doHideOverlay(); break;
    case Pending::Kind::FinishFade: finishFade(); break;
  }
}

void SceneManager::call(const char* where, const std::function<void()>& fn) { app_.guard(where, fn); }

Scene* SceneManager::ensureScene(const std::string& name) {
  if (Scene* s = getScene(name)) return s;
  auto f = factories_.find(name);
  if (f == factories_.end()) {
    app_.reportError("scene \"" + name + "\" is not registered");
    return nullptr;
  }
  std::unique_ptr<Scene> made;
  call("scene factory", [&] { made = f->second(); });
  if (!made) return nullptr;
  // Name and manager are filled in after the factory returns, so a scene's constructor can't rely
  // on name(), owner() or manager(); create is the first handler that can.
  made->name_ = name;
  made->manager_ = this;
  Scene* s = made.get();
  scenes_.emplace(name, std::move(made));
  return s;
}

void SceneManager::ensureView(Scene& s, const SceneParams& params) {
  if (s.view_) return;
  s.view_ = Group::create();
  s.view_->setVisible(false);  // a scene made in the background stays out of sight
  // The view is in the layer before create runs, so the handler can already fill it through
  // view().
  layer_->insert(s.view_);
  call("scene create", [&] { s.create(SceneEvent{ScenePhase::Will, params, s.parent_}); });
}

void SceneManager::destroyView(Scene& s, const SceneParams& params) {
  if (!s.view_) return;
  // The handler runs first, while the view and everything tagged with the owner key still exist.
  call("scene destroy", [&] { s.destroy(SceneEvent{ScenePhase::Did, params, s.parent_}); });
  // What the scene tagged with its owner key ends with its view.
  const std::string owner = s.owner();
  if (auto* timers = app_.findService<Timers>()) timers->cancelOwner(owner);
  if (auto* transitions = app_.findService<Transitions>()) transitions->cancelOwner(owner);
  app_.removeFrameListenersOf(owner);
  s.view_->removeSelf();
  s.view_.reset();
}

void SceneManager::doGoto(const std::string& name, const SceneParams& params) {
  Scene* next = ensureScene(name);
  if (!next) return;
  // Read before doHideOverlay(), which empties overlay_. An unknown name has already returned
  // above, so a failed change leaves the overlay up.
  const bool hadOverlay = !overlay_.empty();
  doHideOverlay();
  if (name == current_) {
    if (!hadOverlay) return;
    call("scene show", [&] { next->show(SceneEvent{ScenePhase::Will, params, nullptr}); });
    call("scene show", [&] { next->show(SceneEvent{ScenePhase::Did, params, nullptr}); });
    return;
  }
  ensureView(*next, params);
  // Before the first scene is shown current_ is empty, so old is normally null here and both hide
  // phases are skipped.
  Scene* old = getScene(current_);
  if (old) call("scene hide", [&] { old->hide(SceneEvent{ScenePhase::Will, params, nullptr}); });
  // The name switches between the two hide phases: the old scene's "will" handler still sees
  // itself as current, its "did" handler sees the new scene.
  current_ = name;
  if (next->view_) {
    next->view_->setVisible(true);
    layer_->toFront(next->view_.get());
  }
  call("scene show", [&] { next->show(SceneEvent{ScenePhase::Will, params, nullptr}); });
  if (old) {
    call("scene hide", [&] { old->hide(SceneEvent{ScenePhase::Did, params, nullptr}); });
    // The old view is hidden, not destroyed, so coming back to that scene runs no create.
    if (old->view_) old->view_->setVisible(false);
  }
  call("scene show", [&] { next->show(SceneEvent{ScenePhase::Did, params, nullptr}); });
}

void SceneManager::doShowOverlay(const std::string& name, const SceneParams& params, double fadeMs) {
  Scene* s = ensureScene(name);
  if (!s) return;
  doHideOverlay();
  Scene* parent = getScene(current_);
  // Set after doHideOverlay(), which nulls parent_ when the same overlay is shown again, and
  // before ensureView(), whose create event carries it.
  s->parent_ = parent;
  overlay_ = name;
  overlayParams_ = params;
  ensureView(*s, params);
  if (s->view_) {
    s->view_->setVisible(true);
    layer_->toFront(s->view_.get());
  }
  call("scene show", [&] { s->show(SceneEvent{ScenePhase::Will, params, parent}); });
  if (fadeMs > 0 && s->view_ && overlay_ == name) {
    // With a fade, "show did" is held back until finishFade(); the view starts fully transparent.
    s->view_->setAlpha(0);
    fading_ = true;
    fadeStart_ = app_.now();
    fadeMs_ = fadeMs;
    return;
  }
  call("scene show", [&] { s->show(SceneEvent{ScenePhase::Did, params, parent}); });
}

void SceneManager::tickFade() {
  if (!fading_) return;
  Scene* s = getScene(overlay_);
  if (!s || !s->view_) {
    fading_ = false;
    return;
  }
  // With a fade of 200 begun at 1000, time 1050 gives 0.25, and 1200 or later gives 1.
  double k = std::clamp((app_.now() - fadeStart_) / fadeMs_, 0.0, 1.0);
  s->view_->setAlpha(k);
  // Going through request() keeps "show did" from running in the middle of another change, and
  // makes changes asked for by its handler wait their turn.
  if (k >= 1) request(Pending{.kind = Pending::Kind::FinishFade});
}

void SceneManager::finishFade() {
  if (!fading_) return;
  // Cleared before the handler runs, so a second finish request for the same fade returns early
  // and "show did" isn't repeated.
  fading_ = false;
  Scene* s = getScene(overlay_);
  if (!s || !s->view_) return;
  s->view_->setAlpha(1);
  // Copies: the handler may show another overlay, which replaces these.
  SceneParams params = overlayParams_;
  Scene* parent = s->parent_;
  call("scene show", [&] { s->show(SceneEvent{ScenePhase::Did, params, parent}); });
}

void SceneManager::doHideOverlay() {
  if (overlay_.empty()) return;
  // An overlay hidden while it fades in has its "show did" first, so its phases stay paired.
  finishFade();
  Scene* s = getScene(overlay_);
  if (!s) {
    overlay_.clear();
    return;
  }
  // The hide and destroy handlers get the parameters the overlay was shown with. The clear() that
  // follows is needed because a moved-from map has no guaranteed content.
  SceneParams params = std::move(overlayParams_);
  overlayParams_.clear();
  Scene* parent = s->parent_;
  call("scene hide", [&] { s->hide(SceneEvent{ScenePhase::Will, params, parent}); });
  call("scene hide", [&] { s->hide(SceneEvent{ScenePhase::Did, params, parent}); });
  destroyView(*s, params);
  s->parent_ = nullptr;
  // Emptied last, so during hide and destroy the handlers still find this overlay's name and
  // parent.
  overlay_.clear();
}

}  // namespace eng
