// What the game asks of the system: platform name, languages, folders, leaving the app. Every
// answer is immediate.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

class App;

class SystemInfo {
 public:
  explicit SystemInfo(App& app);

  // "Android" or "iOS": the --platform option (android by default). The desktop runs both.
  const std::string& platformName() const { return platformName_; }
  bool isAndroid() const { return platformName_ == "Android"; }
  bool isIos() const { return platformName_ == "iOS"; }

  // The interface and locale languages as lower-case codes ("en", "he"), from --locale, else
  // from the environment's LC_ALL, LC_MESSAGES or LANG; "en" when none names a language.
  const std::string& interfaceLanguage() const { return language_; }
  const std::string& localeLanguage() const { return language_; }

  // The app's documents and temporary folders (they exist once the App is made).
  std::filesystem::path documentsDirectory() const;
  std::filesystem::path temporaryDirectory() const;

  // Hides the phone's status bar; the desktop window has none.
  void hideStatusBar() {}

  // Leaves the app: the exit event goes out first, then the services flush their files, then
  // the loop ends after the current frame.
  void exitApp();

 private:
  App& app_;
  std::string platformName_;
  std::string language_;
};

// The language code of a locale name: "he_IL.UTF-8" gives "he", "C" and "POSIX" give "".
std::string languageOfLocale(const std::string& locale);

}  // namespace eng
