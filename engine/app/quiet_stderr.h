// QuietStderr: keeps the process's standard error shut while SDL tries devices in turn. The
// sound and window libraries it probes print their own failures line by line (a machine with no
// sound card gives eight lines of one library alone); the game says in one line what it does
// instead. Only for short probes on the main thread: whatever any thread writes to stderr
// meanwhile is lost.
#pragma once

namespace eng {

class QuietStderr {
 public:
  // Points stderr at /dev/null; when that cannot be done, stderr stays as it was.
  QuietStderr();
  // Gives stderr back.
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace eng
