// Runs the game binary itself, as a player starts it, and gives its exit code and output. The
// sanitizers of a test build report through the same output, so a run is clean only when that
// holds no report.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/test_paths.h"

extern char** environ;

namespace bad_input {

struct ZunoRun {
  int exitCode = -1;  // 128 + the signal when it was killed
  std::string out, err;

  // No sanitizer report, no crash.
  bool clean() const {
    return err.find("runtime error") == std::string::npos &&
           err.find("Sanitizer") == std::string::npos && exitCode < 128;
  }
  // The stderr lines holding `text`.
  int linesWith(const std::string& text) const {
    std::istringstream in(err);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
  }
};

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// `zuno args...`, its output kept in files of `logDir`.
inline ZunoRun runZuno(const std::vector<std::string>& args, const std::filesystem::path& logDir) {
  std::vector<std::string> words = {ZUNO_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // The test programs' own sanitizer settings, so a leak report means what it means there.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "LSAN_OPTIONS=", 13) != 0 && std::strncmp(*e, "UBSAN_OPTIONS=", 14) != 0)
      env.emplace_back(*e);
  }
  env.push_back(std::string("LSAN_OPTIONS=") + config::kLsanOptions);
  env.push_back("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string outFile = (logDir / "zuno.out").string();
  const std::string errFile = (logDir / "zuno.err").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ZunoRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  posix_spawn_file_actions_destroy(&files);
  run.out = slurp(outFile);
  run.err = slurp(errFile);
  return run;
}

}  // namespace bad_input
