// Scene: one screen of the game. A scene object lives from its first load to the app's end;
// its view (a display group) exists between create and destroy. Overlays lose their view each
// time they are hidden and get a fresh one at their next show.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/display/group.h"

namespace eng {

class SceneManager;

// A scene's parameter record: named values of any type ("gameData", "isTutorial"...).
using SceneParams = std::unordered_map<std::string, std::any>;

// The value of a parameter when present and of type T, else null.
template <typename T>
const T* sceneParam(const SceneParams& params, const std::string& key) {
  auto it = params.find(key);
  return it == params.end() ? nullptr : std::any_cast<T>(&it->second);
}

enum class ScenePhase { Will, Did };

// What a scene's handlers hear.
struct SceneEvent {
  ScenePhase phase = ScenePhase::Will;  // show and hide: before and after the change
  const SceneParams& params;
  class Scene* parent = nullptr;        // for an overlay: the scene beneath it
};

class Scene {
 public:
  virtual ~Scene() = default;
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The handlers; each runs inside the scene manager's change and may ask for another change,
  // which is carried out once the current one is over.
  virtual void create(const SceneEvent&) {}
  virtual void show(const SceneEvent&) {}
  virtual void hide(const SceneEvent&) {}
  virtual void destroy(const SceneEvent&) {}

  const std::string& name() const { return name_; }
  // The view, while it exists (from create to destroy); null otherwise.
  Group* view() const { return view_.get(); }
  std::shared_ptr<Group> viewPtr() const { return view_; }
  bool hasView() const { return view_ != nullptr; }
  // The owner key for this scene's timers, transitions and frame listeners: what carries it
  // ends when the view goes away.
  std::string owner() const { return "scene:" + name_; }
  // For an overlay that is shown: the scene beneath it; null otherwise.
  Scene* parent() const { return parent_; }
  SceneManager* manager() const { return manager_; }

 private:
  friend class SceneManager;
  std::string name_;
  std::shared_ptr<Group> view_;
  Scene* parent_ = nullptr;
  SceneManager* manager_ = nullptr;
};

}  // namespace eng
