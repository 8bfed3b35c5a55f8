#include "engine/app/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <execinfo.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <stdexcept>

#include "config/build_settings.h"
#include "engine/app/quiet_stderr.h"
#include "engine/display/group.h"
#include "engine/display/renderer.h"

namespace eng {
namespace {

App* gApp = nullptr;
std::uint64_t gAppsMade = 0;

std::string stackTrace() {
  void* frames[48];
  int n = backtrace(frames, 48);
  std::string out;
  if (char** names = backtrace_symbols(frames, n)) {
    for (int i = 1; i < n; ++i) {
      out += names[i];
      out += '\n';
    }
    std::free(names);
  }
  return out;
}

std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "zuno";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "zuno";
  }
  return std::filesystem::temp_directory_path() / "zuno";
}

// The one line a windowed run without a display exits with.
std::string noDisplayMessage(const std::string& why) {
  std::string line =
      "no display to open a window on (" + why + "); use --headless to run without one";
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

// Opens SDL's video for a window. Without a display SDL may settle on a driver that draws
// nowhere (offscreen, dummy): a window there would run unseen until killed, so that is refused
// as no display at all.
void openVideo() {
  bool opened = false;
  {
    // The window systems SDL tries and finds missing say so themselves; the one line is ours.
    QuietStderr quiet;
    opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!opened) throw NoDisplayError(noDisplayMessage(SDL_GetError()));
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  if (driver.empty() || driver == "offscreen" || driver == "dummy") {
    throw NoDisplayError(
        noDisplayMessage("only SDL's " + driver + " video driver, which shows nothing"));
  }
}

std::int64_t systemNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

struct App::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool suspended = false;

  ~Sdl() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
};

App::App(AppConfig config) : config_(std::move(config)), sdl_(std::make_unique<Sdl>()) {
  if (gApp) throw std::logic_error("only one App may live at a time");
  serial_ = ++gAppsMade;
#ifdef __GLIBC__
  // Pictures, their scaled copies and sounds come and go by the megabyte as scenes change.
  // Blocks of this size and more are mapped on their own and given back when freed, instead of
  // the allocator raising the bar after each free and keeping freed pixels resident. The picture
  // worker allocates in the game thread's heap, so that what it decodes and the game thread
  // frees is not stranded in a heap of the worker's own.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  mallopt(M_ARENA_MAX, 1);
#endif

  // The time zone decides the local calendar fields everywhere (dates, reminders).
  if (!config_.timeZone.empty()) {
    setenv("TZ", config_.timeZone.c_str(), 1);
  }
  tzset();

  dataDir_ = config_.dataDir.empty() ? defaultDataDir() : std::filesystem::path(config_.dataDir);
  std::error_code ec;
  for (const auto& dir : {documentsDir(), tmpDir(), platformDir()}) {
    std::filesystem::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "warning: cannot make the folder %s\n", dir.string().c_str());
  }

  // Headless runs need no sound device: SDL's dummy driver mixes on its own.
  if (config_.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
  }
  if (!config_.headless) openVideo();
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (TTF_Init() != 0) std::fprintf(stderr, "warning: fonts unavailable: %s\n", TTF_GetError());

  windowW_ = config_.windowWidth;
  windowH_ = config_.windowHeight;
  if (config_.headless) {
    // Headless frames are drawn in memory by the compositor; SDL draws only into a window.
    renderer_ = std::make_unique<Renderer>(windowW_, windowH_);
  } else {
    sdl_->window =
        SDL_CreateWindow(config::appName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW_,
                         windowH_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl_->window) throw NoDisplayError(noDisplayMessage(SDL_GetError()));
    sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (sdl_->renderer && (SDL_GetRendererInfo(sdl_->renderer, &info) != 0 ||
                           !(info.flags & SDL_RENDERER_ACCELERATED))) {
      // SDL's own software renderer (asked for by name): the compositor draws faster.
      SDL_DestroyRenderer(sdl_->renderer);
      sdl_->renderer = nullptr;
    }
    if (sdl_->renderer) {
      SDL_GetRendererOutputSize(sdl_->renderer, &windowW_, &windowH_);
    } else {
      // No accelerated renderer: the compositor draws and the window shows its frames.
      renderer_ = std::make_unique<Renderer>(sdl_->window);
      windowW_ = renderer_->outputWidth();
      windowH_ = renderer_->outputHeight();
    }
  }
  if (!renderer_) {
    if (!sdl_->renderer) throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(sdl_->renderer, SDL_BLENDMODE_BLEND);
    renderer_ = std::make_unique<Renderer>(sdl_->renderer);
  }
  // The launch window fixes the screen every layout is made for.
  const double launchScale = contentScale();
  screenW_ = windowW_ / launchScale;
  screenH_ = windowH_ / launchScale;

  stage_ = Group::create();
  stage_->markAsStage();

  realStartTicks_ = SDL_GetTicks64();
  wallStartMs_ = config_.timeEpoch ? *config_.timeEpoch * 1000 : systemNowMs();
  gApp = this;
}

App::~App() {
  while (auto fn = teardownHooks_.takeNewest()) guard("teardown", fn);
  // Services go first, newest first, while the renderer and SDL still exist.
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  // Objects may outlive the app; they must not draw with its renderer any more.
  stage_->removeAll();
  renderer_.reset();
  sdl_.reset();
  if (gApp == this) gApp = nullptr;
}

App* App::get() {
  return gApp;
}

std::int64_t App::wallTimeMs() const {
  if (!config_.timeEpoch) return systemNowMs();
  if (config_.headless) return wallStartMs_ + static_cast<std::int64_t>(now_);
  return wallStartMs_ + static_cast<std::int64_t>(SDL_GetTicks64() - realStartTicks_);
}

ListenerId App::addStepHook(FrameStep step, std::function<void()> fn) {
  return stepHooks_[static_cast<int>(step)].add(std::move(fn));
}

void App::removeStepHook(ListenerId id) {
  for (auto& hooks : stepHooks_) hooks.remove(id);
}

ListenerId App::addFrameListener(std::function<void(const FrameEvent&)> fn, std::string owner) {
  ListenerId id = frameListeners_.add(std::move(fn));
  if (id != 0 && !owner.empty()) frameOwners_.emplace_back(id, std::move(owner));
  return id;
}

void App::removeFrameListener(ListenerId id) {
  frameListeners_.remove(id);
  std::erase_if(frameOwners_, [id](const auto& o) { return o.first == id; });
}

void App::removeFrameListenersOf(const std::string& owner) {
  std::erase_if(frameOwners_, [&](const auto& o) {
    if (o.second != owner) return false;
    frameListeners_.remove(o.first);
    return true;
  });
}

bool App::hasFrameListener(ListenerId id) const {
  return frameListeners_.contains(id);
}

ListenerId App::addSystemListener(std::function<void(const SystemEvent&)> fn) {
  return systemListeners_.add(std::move(fn));
}

void App::removeSystemListener(ListenerId id) {
  systemListeners_.remove(id);
}

void App::postSystemEvent(SystemEventType type) {
  pendingSystemEvents_.push_back(type);
}

std::int64_t App::nextInputFrame() const {
  // Between frames frame_ already numbers the next one.
  return inFrame_ ? frame_ + 1 : frame_;
}

void App::post(std::function<void()> fn, int delayFrames) {
  if (!fn) return;
  posted_.push_back(Posted{nextInputFrame() + std::max(0, delayFrames), 0, std::move(fn)});
}

void App::postAtTime(double dueMs, std::function<void()> fn) {
  if (!fn) return;
  posted_.push_back(Posted{nextInputFrame(), dueMs, std::move(fn)});
}

void App::postFromAnyThread(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard<std::mutex> lock(foreignMutex_);
  foreign_.push_back(std::move(fn));
}

ListenerId App::addSdlEventHook(std::function<void(const SDL_Event&)> fn) {
  return sdlHooks_.add(std::move(fn));
}

void App::removeSdlEventHook(ListenerId id) {
  sdlHooks_.remove(id);
}

void App::setUnhandledErrorHandler(UnhandledErrorHandler handler) {
  errorHandler_ = std::move(handler);
}

void App::reportError(const std::string& message) {
  std::string stack = stackTrace();
  if (errorHandler_) {
    // The handler itself must not take the loop down.
    try {
      errorHandler_(message, stack);
      return;
    } catch (...) {
    }
  }
  std::fprintf(stderr, "error: %s\n%s", message.c_str(), stack.c_str());
}

void App::guard(const char* where, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    reportError(std::string(where) + ": " + e.what());
  } catch (...) {
    reportError(std::string(where) + ": unknown error");
  }
}

void App::exit(int code) {
  if (exiting_) return;
  exiting_ = true;
  exitCode_ = code;
}

ListenerId App::addExitHook(std::function<void()> fn) {
  return exitHooks_.add(std::move(fn));
}

void App::removeExitHook(ListenerId id) {
  exitHooks_.remove(id);
}

ListenerId App::addTeardownHook(std::function<void()> fn) {
  return teardownHooks_.add(std::move(fn));
}

void App::removeTeardownHook(ListenerId id) {
  teardownHooks_.remove(id);
}

void App::finishExit() {
  if (exitFinished_) return;
  exitFinished_ = true;
  if (!config_.captureFile.empty()) captureScreen(config_.captureFile);
  // The exit event first, then whatever must reach the disk.
  dispatchSystemEvent(SystemEventType::ApplicationExit);
  exitHooks_.forEach([&](const std::function<void()>& fn) {
    guard("exit", fn);
    return false;
  });
}

void App::advanceClock() {
  if (config_.headless) {
    now_ = static_cast<double>(frame_) * kFrameMs;
  } else {
    now_ = static_cast<double>(SDL_GetTicks64() - realStartTicks_);
  }
}

void App::pollSdlEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) {
      exit(0);
    } else if (ev.type == SDL_WINDOWEVENT) {
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (!sdl_->suspended) {
            sdl_->suspended = true;
            postSystemEvent(SystemEventType::ApplicationSuspend);
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (sdl_->suspended) {
            sdl_->suspended = false;
            postSystemEvent(SystemEventType::ApplicationResume);
          }
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          int w = 0, h = 0;
          if (sdl_->renderer) {
            SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
          } else {
            SDL_GetWindowSizeInPixels(sdl_->window, &w, &h);
          }
          onWindowResized(w, h);
          break;
        }
        default:
          break;
      }
    }
    sdlHooks_.forEach([&](const auto& fn) {
      guard("input", [&] { fn(ev); });
      return false;
    });
  }
}

void App::runStep(FrameStep step) {
  // Hooks added now run from the next frame; removed ones do not run again.
  stepHooks_[static_cast<int>(step)].forEach([&](const std::function<void()>& fn) {
    guard("frame step", fn);
    return false;
  });
}

void App::runInputStep() {
  // What other threads posted before this step began belongs to this frame.
  {
    std::lock_guard<std::mutex> lock(foreignMutex_);
    for (auto& fn : foreign_) posted_.push_back(Posted{frame_, 0, std::move(fn)});
    foreign_.clear();
  }
  // One fixed order, whatever order the services were made in: touches and keys (in the order
  // they were queued), the other event sources, system events, then completions.
  pollSdlEvents();
  if (inputDispatch_) {
    auto dispatch = inputDispatch_;  // the input service may go while it dispatches
    guard("input", dispatch);
  }
  runStep(FrameStep::Input);

  auto events = std::move(pendingSystemEvents_);
  pendingSystemEvents_.clear();
  for (auto type : events) dispatchSystemEvent(type);

  runCompletions();
}

void App::runCompletions() {
  // Anything posted while these run (a completion asking again) waits for a later frame.
  auto posted = std::move(posted_);
  posted_.clear();
  std::vector<Posted> later;
  for (auto& p : posted) {
    if (p.dueFrame > frame_ || now_ + 1e-6 < p.dueMs) {
      later.push_back(std::move(p));
      continue;
    }
    guard("completion", p.fn);
  }
  // Those not yet due were posted before anything posted meanwhile, and keep their turn.
  later.insert(later.end(), std::make_move_iterator(posted_.begin()),
               std::make_move_iterator(posted_.end()));
  posted_ = std::move(later);
}

void App::dispatchSystemEvent(SystemEventType type) {
  // As with frame listeners: one added while the event is dispatched hears the next event, and
  // one removed then (its owner may be gone) is not called.
  systemListeners_.forEach([&](const auto& fn) {
    guard("system event", [&] { fn(SystemEvent{type}); });
    return false;
  });
}

void App::runFrameListeners() {
  FrameEvent ev{now_, frame_};
  frameListeners_.forEach([&](const auto& fn) {
    guard("frame listener", [&] { fn(ev); });
    return false;
  });
}

void App::step() {
  if (exitFinished_) return;
  advanceClock();
  inFrame_ = true;
  if (!started_) {
    // The start event reaches the game in the first frame, after the entry code set up its scene.
    started_ = true;
    pendingSystemEvents_.insert(pendingSystemEvents_.begin(), SystemEventType::ApplicationStart);
  }
  runInputStep();
  runStep(FrameStep::Timers);
  runStep(FrameStep::Transitions);
  runFrameListeners();
  runStep(FrameStep::Physics);
  runStep(FrameStep::Animations);

  bool draw = !config_.headless || config_.renderHeadless || renderRequested_;
  if (draw) {
    renderRequested_ = false;
    drawFrame();
    if (!config_.headless) renderer_->present();
  }
  ++frame_;
  inFrame_ = false;
  if (exiting_) finishExit();
}

void App::drawFrame() {
  renderer_->setContentTransform(contentToWindow());
  renderer_->clear(Color{0, 0, 0, 1});
  guard("render", [&] {
    stage_->render(*renderer_, renderer_->contentTransform() * stage_->localTransform(),
                   static_cast<float>(stage_->alpha()));
  });
  coverBars();
  runStep(FrameStep::Render);
}

void App::stepFrames(int n) {
  for (int i = 0; i < n && !exitFinished_; ++i) step();
}

int App::run() {
  std::uint64_t nextFrameAt = SDL_GetTicks64();
  while (!exitFinished_) {
    if (config_.frames >= 0 && frame_ >= config_.frames) {
      exit(0);
      finishExit();
      break;
    }
    step();
    if (!config_.headless) {
      // Pace to 30 fps; a late frame is not made up.
      nextFrameAt += static_cast<std::uint64_t>(kFrameMs);
      std::uint64_t t = SDL_GetTicks64();
      if (nextFrameAt > t) {
        SDL_Delay(static_cast<Uint32>(nextFrameAt - t));
      } else {
        nextFrameAt = t;
      }
    }
  }
  return exitCode_;
}

Group& App::stage() {
  return *stage_;
}
std::shared_ptr<Group> App::stagePtr() {
  return stage_;
}
Renderer& App::renderer() {
  return *renderer_;
}

bool App::captureScreen(const std::filesystem::path& file) {
  renderRequested_ = true;
  drawFrame();
  bool ok = writePng(renderer_->readPixels(), file);
  if (!ok) std::fprintf(stderr, "warning: cannot write the capture %s\n", file.string().c_str());
  return ok;
}

int App::windowWidth() const {
  return windowW_;
}
int App::windowHeight() const {
  return windowH_;
}

double App::contentScale() const {
  return std::min(windowW_ / screenW_, windowH_ / screenH_);
}

double App::actualContentWidth() const {
  return screenW_;
}
double App::actualContentHeight() const {
  return screenH_;
}
double App::screenOriginX() const {
  return -(screenW_ - kContentWidth) / 2;
}
double App::screenOriginY() const {
  return -(screenH_ - kContentHeight) / 2;
}

Affine App::contentToWindow() const {
  // The content centre sits on the window centre; the screen around it is symmetric, so it
  // is centred too.
  const double s = contentScale();
  return Affine::translate(windowW_ / 2.0, windowH_ / 2.0) * Affine::scale(s, s) *
         Affine::translate(-kContentWidth / 2, -kContentHeight / 2);
}

void App::windowToContent(double wx, double wy, double& cx, double& cy) const {
  Point p = contentToWindow().inverse().apply(Point{wx, wy});
  cx = p.x;
  cy = p.y;
}

void App::pointToContent(double px, double py, double& cx, double& cy) const {
  double sx = 1, sy = 1;
  if (sdl_->window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_->window, &w, &h);
    if (w > 0 && h > 0) {
      sx = static_cast<double>(windowW_) / w;
      sy = static_cast<double>(windowH_) / h;
    }
  }
  windowToContent(px * sx, py * sy, cx, cy);
}

void App::onWindowResized(int w, int h) {
  if (w > 0 && h > 0) {
    windowW_ = w;
    windowH_ = h;
  }
}

void App::coverBars() {
  const double x0 = screenOriginX(), y0 = screenOriginY();
  const Bounds screen = contentToWindow().apply(Bounds{x0, y0, x0 + screenW_, y0 + screenH_});
  const double w = windowW_, h = windowH_;
  // Left and right bars, then top and bottom; a side the screen reaches gets none.
  const Bounds bars[] = {{0, 0, screen.xMin, h},
                         {screen.xMax, 0, w, h},
                         {0, 0, w, screen.yMin},
                         {0, screen.yMax, w, h}};
  // Plain triangles: every drawing path fills untextured triangles.
  const Color black{0, 0, 0, 1};
  for (const Bounds& b : bars) {
    if (b.xMax - b.xMin < 0.5 || b.yMax - b.yMin < 0.5) continue;
    const auto x0 = static_cast<float>(b.xMin), x1 = static_cast<float>(b.xMax);
    const auto y0 = static_cast<float>(b.yMin), y1 = static_cast<float>(b.yMax);
    const std::vector<Vertex> corners = {
        {x0, y0, black}, {x1, y0, black}, {x1, y1, black}, {x0, y1, black}};
    renderer_->drawTriangles(corners, {0, 1, 2, 0, 2, 3}, nullptr, BlendMode::Normal);
  }
}

}  // namespace eng
