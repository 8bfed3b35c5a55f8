// SceneManager: named scenes made by factories, one current scene and at most one overlay above
// it, and the order of the create/show/hide/destroy phases the screens rely on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/app.h"
#include "engine/scene/scene.h"

namespace eng {

struct OverlayOptions {
  SceneParams params{};
  double fadeMs = 0;  // the overlay's view fades in over this time (animations step)
};

// The per-app scene manager: app.service<SceneManager>(). Scene views live in a layer at the
// bottom of the stage; the current scene's view is shown, the others are kept hidden.
//
// Replacing scene A (with overlay O above it) by scene B runs: O hide will, O hide did,
// O destroy; B create (when it has no view); A hide will; B show will; A hide did; B show did.
// Going to the current scene while an overlay is above it hides and destroys the overlay and
// runs the scene's show will and did again; without an overlay it changes nothing.
class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;

  explicit SceneManager(App& app);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Registers a scene name; the factory runs at the scene's first load. A second registration
  // of a name replaces the factory of a scene not yet made.
  void registerScene(const std::string& name, Factory factory);
  // True when a scene of that name has been registered (made or not).
  bool isRegistered(const std::string& name) const { return factories_.count(name) != 0; }

  // Goes to a scene (no transition). Asked from inside a phase handler, the change runs when
  // the current change is over. An unknown name is reported as an error and changes nothing.
  void gotoScene(const std::string& name, SceneParams params = {});
  // Makes a scene and its view in the background (create only), when it has no view yet.
  void loadScene(const std::string& name, SceneParams params = {});
  // Shows an overlay above the current scene (hiding any other overlay first).
  void showOverlay(const std::string& name, OverlayOptions options = {});
  // Hides the overlay and destroys its view; nothing when none is shown.
  void hideOverlay();

  // "current" gives the current scene's name (overlays excluded), "overlay" the overlay's;
  // empty when there is none.
  std::string getSceneName(const std::string& which) const;
  const std::string& currentSceneName() const { return current_; }
  const std::string& overlayName() const { return overlay_; }
  // A loaded scene, or null.
  Scene* getScene(const std::string& name) const;
  // The group that holds every scene view.
  Group& layer() { return *layer_; }

 private:
  struct Pending {
    enum class Kind { Goto, Load, ShowOverlay, HideOverlay, FinishFade } kind;
    std::string name{};
    SceneParams params{};
    double fadeMs = 0;
  };
  void request(Pending p);
  void carryOut(Pending& p);
  void doGoto(const std::string& name, const SceneParams& params);
  void doShowOverlay(const std::string& name, const SceneParams& params, double fadeMs);
  void doHideOverlay();
  Scene* ensureScene(const std::string& name);
  void ensureView(Scene& s, const SceneParams& params);
  void destroyView(Scene& s, const SceneParams& params);
  void finishFade();
  void tickFade();
  void call(const char* where, const std::function<void()>& fn);

  App& app_;
  std::shared_ptr<Group> layer_;
  ListenerId fadeHook_ = 0;
  ListenerId teardownHook_ = 0;
  std::unordered_map<std::string, Factory> factories_;
  std::unordered_map<std::string, std::unique_ptr<Scene>> scenes_;
  std::string current_;
  std::string overlay_;
  SceneParams overlayParams_;
  // The overlay's fade-in: its start, length, and whether "show did" still waits for it.
  double fadeStart_ = 0;
  double fadeMs_ = 0;
  bool fading_ = false;
  bool busy_ = false;
  std::vector<Pending> pending_;
};

}  // namespace eng
