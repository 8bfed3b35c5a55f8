// The game binary started for a window on a machine without a display: it leaves at once with
// code 2 and one line pointing to --headless, instead of running unseen in a driver that draws
// nowhere.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "config/test_paths.h"
#include "tests/support/test_app.h"

extern char** environ;

namespace {

struct Outcome {
  int code = -1;
  std::string err;
};

// Runs the game with these arguments and SDL_VIDEODRIVER set to `driver`, in an environment
// without any display; gives its exit code and what it wrote to stderr.
Outcome runWithoutDisplay(const std::string& driver, const std::vector<std::string>& args) {
  const char* const dropped[] = {
      "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "LSAN_OPTIONS="};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (std::none_of(std::begin(dropped), std::end(dropped),
                     [&](const char* d) { return var.rfind(d, 0) == 0; })) {
      env.push_back(var);
    }
  }
  env.push_back("SDL_VIDEODRIVER=" + driver);
  env.push_back(std::string("LSAN_OPTIONS=") + config::kLsanOptions);
  std::vector<std::string> argv = {ZUNO_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> out;
    for (auto& s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
  };
  auto argp = pointers(argv), envp = pointers(env);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  Outcome out;
  char buf[512];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.err.append(buf, n);
  close(pipeFds[0]);
  if (spawned != 0) return out;
  int status = 0;
  waitpid(pid, &status, 0);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(NoDisplay, WindowedRunExitsTwoWithOneLineNamingHeadless) {
  testing_support::TempDir data;
  // --frames keeps a run that wrongly opened from running for ever.
  const std::vector<std::string> args = {"--frames", "30", "--data", data.path().string()};
  // A window system that is not there, one that does not exist, and SDL's two drivers that
  // open without a display and show nothing.
  for (const char* driver : {"x11", "nosuchdriver", "offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    const Outcome run = runWithoutDisplay(driver, args);
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
  }
  // The same machine runs the game headless.
  const Outcome headless =
      runWithoutDisplay("x11", {"--headless", "--frames", "3", "--data", data.path().string()});
  EXPECT_EQ(headless.code, 0) << headless.err;
}

}  // namespace
