#include "engine/platform/system_ui.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/app/app.h"
#include "engine/platform/standins.h"
#include "engine/util/file_util.h"

extern char** environ;

namespace eng {

bool isOpenableUrl(const std::string& url) {
  bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!scheme || url.size() > 2048) return false;
  // No blanks or control characters: the address goes to another program as it stands.
  return std::none_of(url.begin(), url.end(), [](char c) {
    // A plain char may be signed, so without the cast bytes from 0x80 up would compare as negative
    // and be refused as control characters.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

SystemUi::SystemUi(App& app) : app_(app) {}

SystemUi::~SystemUi() {
  for (int pid : openers_) waitpid(pid, nullptr, WNOHANG);
}

bool SystemUi::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) return false;
  openedLinks_.push_back(url);
  appendLine(app_.platformDir() / "opened_links.txt", url);

  reapOpeners();
  if (app_.service<Standins>().flag("", "openLinks", false)) {
    // The address is one argument of the opener; no shell sees it.
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) == 0) {
      openers_.push_back(pid);
    }
  }
  return true;
}

void SystemUi::reapOpeners() {
  // waitpid gives 0 while the child still runs, so only those ids stay listed.
  std::erase_if(openers_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void SystemUi::requestReview(const ReviewRequest&) {
  ++reviewRequests_;
}

}  // namespace eng
