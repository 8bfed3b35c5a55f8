// App: the window (or headless surface), the frame loop, the clocks, the data folders and the
// system events. One App lives at a time; engine modules reach it through App::get().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/app/app_config.h"
#include "engine/app/frame_step.h"
#include "engine/display/affine.h"
#include "engine/util/listener_list.h"

union SDL_Event;

namespace eng {

class Group;
class Renderer;

// A frame event: the frame clock's time stamp in milliseconds and the frame's number.
struct FrameEvent {
  double time = 0;
  std::int64_t frame = 0;
};

enum class SystemEventType {
  ApplicationStart,
  ApplicationSuspend,
  ApplicationResume,
  ApplicationExit
};

struct SystemEvent {
  SystemEventType type;
};

// Reports an error that escaped a handler: its message and a stack trace.
using UnhandledErrorHandler =
    std::function<void(const std::string& message, const std::string& stack)>;

// Thrown by App's constructor when a windowed run finds no display to open a window on: SDL
// has no video device, or only its offscreen or dummy drivers, which show nothing. The desktop
// entry exits with code 2 on it and points the player to --headless.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class App {
 public:
  // Opens the window (or the headless surface), the fonts and image decoders, and the folders.
  explicit App(AppConfig config);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The live app, or nullptr when none exists.
  static App* get();
  // A number no other App of this process has had (the first is 1).
  std::uint64_t serial() const { return serial_; }

  const AppConfig& config() const { return config_; }
  bool isHeadless() const { return config_.headless; }

  // Frame clock: milliseconds since start. Headless it is virtual, frame n starting at n*1000/30.
  double now() const { return now_; }
  std::int64_t frameNumber() const { return frame_; }
  // True from the start of a frame's input step to the end of its drawing.
  bool inFrame() const { return inFrame_; }
  static constexpr int kFps = 30;
  static constexpr double kFrameMs = 1000.0 / kFps;

  // Wall clock in milliseconds since 1970: the real time, or with --time that start advancing
  // with the frame clock (headless) or with real time (window).
  std::int64_t wallTimeMs() const;

  // Runs fn at the given step of every frame, after the hooks registered before it.
  ListenerId addStepHook(FrameStep step, std::function<void()> fn);
  void removeStepHook(ListenerId id);

  // Frame listeners (step 4). One added while listeners run starts next frame; one removed then
  // does not run again. `owner` lets a group of listeners be removed at once.
  ListenerId addFrameListener(std::function<void(const FrameEvent&)> fn, std::string owner = {});
  void removeFrameListener(ListenerId id);
  void removeFrameListenersOf(const std::string& owner);
  bool hasFrameListener(ListenerId id) const;
  // How many frame listeners are registered now (tests count them to find leaks).
  std::size_t frameListenerCount() const { return frameListeners_.size(); }

  // System events (start, suspend, resume, exit). Listeners run in registration order.
  ListenerId addSystemListener(std::function<void(const SystemEvent&)> fn);
  void removeSystemListener(ListenerId id);
  // Queues a system event for the next input step.
  void postSystemEvent(SystemEventType type);

  // Completions: fn runs in the input step of the next frame, after its touches, keys and
  // system events, or delayFrames frames after that. This is how every asynchronous completion
  // reaches the game (platform stand-ins, audio): never inside the call that asked, and never in
  // the frame that asked, whatever step asked. Completions due in one frame run in the order
  // they were posted.
  void post(std::function<void()> fn, int delayFrames = 0);
  // As post, in the first input step from the next frame on whose frame clock has reached
  // dueMs (a sound's end on the frame clock).
  void postAtTime(double dueMs, std::function<void()> fn);
  // As post, from any thread (the audio thread): fn runs in the next input step to begin.
  void postFromAnyThread(std::function<void()> fn);

  // The input service's dispatch of its queued touches and keys: the input step's one fixed
  // call before the event sources, system events and completions. Null: no input service.
  void setInputDispatch(std::function<void()> fn) { inputDispatch_ = std::move(fn); }

  // Raw SDL events, for engine/input. Called in the input step for every polled event.
  ListenerId addSdlEventHook(std::function<void(const SDL_Event&)> fn);
  void removeSdlEventHook(ListenerId id);

  // The handler that hears of errors escaping any handler the loop calls. Until one is set,
  // errors are printed to stderr.
  void setUnhandledErrorHandler(UnhandledErrorHandler handler);
  // Runs fn; anything it throws is reported once to the unhandled-error handler.
  void guard(const char* where, const std::function<void()>& fn);
  // Reports an error as if a handler had thrown it.
  void reportError(const std::string& message);

  // Leaves the app: the exit event is sent, the exit hooks (services flushing files) run, and
  // the loop stops after the current frame. Safe to call more than once.
  void exit(int code = 0);
  bool isExiting() const { return exiting_; }
  int exitCode() const { return exitCode_; }
  // Runs when the App is destroyed, newest first, before any service goes: owners of things
  // that call into other services (the scene manager's scenes and their actors) let go here.
  ListenerId addTeardownHook(std::function<void()> fn);
  void removeTeardownHook(ListenerId id);
  // Runs at exit, after the exit event, in registration order.
  ListenerId addExitHook(std::function<void()> fn);
  void removeExitHook(ListenerId id);

  // Runs frames until the app leaves or --frames runs out; gives the process exit code.
  int run();
  // Runs exactly one frame (tests drive the loop with this).
  void step();
  // Runs n frames, stopping early when the app leaves.
  void stepFrames(int n);

  // The root of the display list, in content coordinates.
  Group& stage();
  std::shared_ptr<Group> stagePtr();
  Renderer& renderer();

  // Asks the next render step to draw even when headless drawing is off.
  void requestRender() { renderRequested_ = true; }
  // Draws the stage now and writes the whole window into a PNG file.
  bool captureScreen(const std::filesystem::path& file);

  // The screen: the content area is 480x320, letterboxed into the window. The screen the
  // layouts see (its actual content size and origin) is the window at launch; when the window
  // is resized later, that screen is letterboxed whole into the new size, with black bars
  // where the aspect differs, so no screen has to lay itself out again.
  static constexpr double kContentWidth = 480;
  static constexpr double kContentHeight = 320;
  int windowWidth() const;
  int windowHeight() const;
  double contentScale() const;  // window pixels per content unit
  double actualContentWidth() const;
  double actualContentHeight() const;
  double screenOriginX() const;  // content x of the screen's left edge (<= 0)
  double screenOriginY() const;  // content y of the screen's top edge (<= 0)
  // The letterbox: content units to window pixels.
  Affine contentToWindow() const;
  // Window pixel to content coordinates, through the inverse of the letterbox.
  void windowToContent(double wx, double wy, double& cx, double& cy) const;
  // A mouse position in window points (fewer than pixels on a high-density screen) to content
  // coordinates.
  void pointToContent(double px, double py, double& cx, double& cy) const;
  // Called when the window's size (in pixels) changes; sizes of 0 or less are ignored.
  // Headless, the surface keeps its size; only the letterbox follows.
  void onWindowResized(int w, int h);

  // Per-app engine services (timers, scene manager, physics world...): made on first use with
  // T(App&), kept for the app's life and destroyed, newest first, before the window closes.
  template <typename T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    auto made = std::make_shared<T>(*this);
    T& ref = *made;
    services_.emplace(std::type_index(typeid(T)), made);
    serviceOrder_.push_back(made);
    return ref;
  }
  // The service when it has been made, else nullptr.
  template <typename T>
  T* findService() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Data folders: the root, documents/, tmp/ and platform/ (the stand-ins' state).
  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::filesystem::path documentsDir() const { return dataDir_ / "documents"; }
  std::filesystem::path tmpDir() const { return dataDir_ / "tmp"; }
  std::filesystem::path platformDir() const { return dataDir_ / "platform"; }

 private:
  void runStep(FrameStep step);
  // Draws the stage into the renderer (the render step included), without presenting it.
  void drawFrame();
  void runInputStep();
  void runCompletions();
  // The frame whose input step a completion posted now runs in.
  std::int64_t nextInputFrame() const;
  void runFrameListeners();
  void dispatchSystemEvent(SystemEventType type);
  void pollSdlEvents();
  void advanceClock();
  void finishExit();
  // Paints the window outside the screen black (a resized window's bars).
  void coverBars();

  AppConfig config_;
  std::uint64_t serial_ = 0;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<Group> stage_;

  double now_ = 0;
  std::int64_t frame_ = 0;
  std::uint64_t realStartTicks_ = 0;
  std::int64_t wallStartMs_ = 0;
  bool started_ = false;
  bool inFrame_ = false;
  bool exiting_ = false;
  bool exitFinished_ = false;
  int exitCode_ = 0;
  bool renderRequested_ = false;

  ListenerList<void()> stepHooks_[kFrameStepCount];
  ListenerList<void(const FrameEvent&)> frameListeners_;
  // The owner of each frame listener added with one, for removeFrameListenersOf.
  std::vector<std::pair<ListenerId, std::string>> frameOwners_;
  ListenerList<void(const SystemEvent&)> systemListeners_;
  ListenerList<void(const SDL_Event&)> sdlHooks_;
  ListenerList<void()> exitHooks_;
  ListenerList<void()> teardownHooks_;
  std::vector<SystemEventType> pendingSystemEvents_;
  struct Posted {
    std::int64_t dueFrame;
    double dueMs;
    std::function<void()> fn;
  };
  std::vector<Posted> posted_;
  std::mutex foreignMutex_;
  std::vector<std::function<void()>> foreign_;  // posted from other threads
  std::function<void()> inputDispatch_;
  UnhandledErrorHandler errorHandler_;

  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;

  std::filesystem::path dataDir_;
  int windowW_ = 0;
  int windowH_ = 0;
  // The screen the layouts see, in content units: the launch window's letterbox.
  double screenW_ = kContentWidth;
  double screenH_ = kContentHeight;
};

}  // namespace eng
