// Whole-file reads and writes that never leave half a file behind, and never write anywhere but
// the regular file named: a link, a folder, a pipe or a device in its place is refused.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace eng {

// The whole content of a regular file, or nothing when it is missing or cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

// Replaces the file's content with the bytes: they go into a temporary file in the same folder,
// which is synced and renamed over the target, so a crash leaves the old file or the new one,
// never a mix. The folder must exist; the target, when it exists, must be a regular file (a link
// is neither followed nor replaced). False when anything fails; the old file is then intact.
// With `error`, the reason of a failure goes there and the caller reports it; without, a
// refused target is reported on stderr, once per path.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error = nullptr);

// Removes the temporary files writeFileAtomically leaves when the process dies between writing
// one and the rename (".<name>.tmp-XXXXXX"), in the folder and the folders under it (links to
// folders are not followed). Gives how many were removed.
int removeTemporaryFiles(const std::filesystem::path& dir);

// Whether a name taken from outside can be used as one file name in one of our folders:
// letters, digits, ".", "_" and "-", not starting with ".", at most 128 characters.
bool isSafeFileName(const std::string& name);

// Appends one line (a newline is added) to a regular file, creating it. False when it cannot be
// written; a link, a folder, a pipe or a device in its place is refused at once, never waited
// on, and reported on stderr once per path.
bool appendLine(const std::filesystem::path& file, std::string_view line);

// ---- The open every writer in place shares ----
// Inline, so that the display's picture writer, which stands below this library, shares it.

enum class OpenFor { Append, Replace };

// Opens a file for writing, creating it, without following a link in its place and without
// waiting for a reader of a pipe. Gives the descriptor of a regular file (blocking as usual,
// emptied first for Replace), or -1 with errno set; `refused` then tells whether something other
// than a regular file stands there.
inline int openRegularForWriting(const std::filesystem::path& file, OpenFor mode, bool& refused) {
  refused = false;
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  if (mode == OpenFor::Append) flags |= O_APPEND;
  // Not O_TRUNC: only a file known to be regular is emptied.
  int fd = ::open(file.c_str(), flags, 0666);
  struct stat st {};
  if (fd < 0) {
    const int err = errno;
    refused = ::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    errno = err;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    refused = true;
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  if (int now = ::fcntl(fd, F_GETFL); now >= 0) ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
  if (mode == OpenFor::Replace && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// One warning line per refused path for the process: the analytics log is appended to at every
// event, and a line each time would bury everything else.
inline void reportRefusedWrite(const std::filesystem::path& file) {
  static std::mutex lock;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> guard(lock);
  if (reported.insert(file.string()).second) {
    std::fprintf(stderr, "warning: %s is not a regular file; the game does not write to it\n",
                 file.string().c_str());
  }
}

}  // namespace eng
