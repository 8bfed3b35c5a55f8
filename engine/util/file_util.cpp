#include "engine/util/file_util.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace eng {

namespace {

// A temporary file of "name" is ".name.tmp-" and the six characters mkstemp picks.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffix = 6;

std::string temporaryTemplate(const std::string& name) {
  return "." + name + std::string(kTemporaryMark) + std::string(kTemporarySuffix, 'X');
}

bool isTemporaryName(std::string_view name) {
  const std::size_t tail = kTemporaryMark.size() + kTemporarySuffix;
  if (name.size() < 2 + tail || name.front() != '.') return false;
  if (name.substr(name.size() - tail, kTemporaryMark.size()) != kTemporaryMark) return false;
  return std::all_of(name.end() - kTemporarySuffix, name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

constexpr const char* kNotRegular = "not a regular file";

// Writes all the bytes; false with errno's reason when the file takes no more.
bool writeAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (file.filename().empty()) return fail("no file name");
  // The rename would replace a link or a pipe rather than write through it, but what stands
  // there is not ours to replace.
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (!error) reportRefusedWrite(file);
    return fail(kNotRegular);
  }
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  // mkstemp creates a new file only (O_EXCL): it never opens one a link or a pipe stands for.
  std::string tmpl = (dir / temporaryTemplate(file.filename().string())).string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return fail(std::strerror(errno));

  int err = 0;
  bool ok = writeAll(fd, bytes, err);
  // The data must be on the disk before the name points at it.
  if (ok && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (ok && err == 0 && std::rename(tmpl.c_str(), file.c_str()) != 0) err = errno;
  if (!ok || err != 0) {
    ::unlink(tmpl.c_str());
    return fail(std::strerror(err));
  }
  return true;
}

int removeTemporaryFiles(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    std::error_code rm;
    if (!isTemporaryName(it->path().filename().string())) continue;
    if (fs::is_regular_file(it->symlink_status(rm)) && fs::remove(it->path(), rm)) ++removed;
  }
  return removed;
}

bool isSafeFileName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

bool appendLine(const std::filesystem::path& file, std::string_view line) {
  bool refused = false;
  int fd = openRegularForWriting(file, OpenFor::Append, refused);
  if (fd < 0) {
    if (refused) reportRefusedWrite(file);
    return false;
  }
  std::string text(line);
  text += '\n';
  int err = 0;
  bool ok = writeAll(fd, text, err);
  if (::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace eng
