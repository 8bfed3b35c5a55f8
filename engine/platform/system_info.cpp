/*
 * Works out the platform name and language once at construction, from the app's settings and then
 * the environment, and passes folder and exit requests on to the app.
 */
#include "engine/platform/system_info.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/app/app.h"

namespace eng {

std::string languageOfLocale(const std::string& locale) {
  // pt_BR.UTF-8 gives pt; with no separator the whole string is kept.
  std::string code = locale.substr(0, locale.find_first_of("_.@-"));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The C and POSIX locales name no language, so the constructor goes on to its next source.
  if (code == "c" || code == "posix") return {};
  bool letters =
      !code.empty() && code.size() <= 8 &&
      std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalpha(c); });
  return letters ? code : std::string();
}

SystemInfo::SystemInfo(App& app) : app_(app) {
  std::string p = app.config().platform;
  std::transform(p.begin(), p.end(), p.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  platformName_ = p == "ios" ? "iOS" : "Android";

  std::string lang = languageOfLocale(app.config().locale);
  // The configured locale wins; a variable is read only while no usable language has been found.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!lang.empty()) break;
    if (const char* v = std::getenv(var); v && *v) lang = languageOfLocale(v);
  }
  language_ = lang.empty() ? "en" : lang;
}

std::filesystem::path SystemInfo::documentsDirectory() const {
  return app_.documentsDir();
}
std::filesystem::path SystemInfo::temporaryDirectory() const {
  return app_.tmpDir();
}

void SystemInfo::exitApp() {
  app_.exit(0);
}

}  // namespace eng
