// Small system features: web links, the busy indicator and the store's review popup.
#pragma once

#include <string>
#include <vector>

namespace eng {

class App;

// What the review popup needs to find the app in the stores.
struct ReviewRequest {
  std::string iosAppId = {};
  std::string androidPackageName = {};
  std::vector<std::string> androidStores = {};  // e.g. {"google"}
};

class SystemUi {
 public:
  explicit SystemUi(App& app);
  ~SystemUi();
  SystemUi(const SystemUi&) = delete;
  SystemUi& operator=(const SystemUi&) = delete;

  // Opens a web address in the system's browser. Only http and https addresses without blanks
  // or control characters are taken; false otherwise. The desktop writes each address as a line
  // of platform/opened_links.txt and starts the desktop's opener (directly, never through a
  // shell) only when platform/standins.json sets "openLinks" to true.
  bool openUrl(const std::string& url);
  const std::vector<std::string>& openedLinks() const { return openedLinks_; }

  // The system's activity indicator; the desktop draws none and only keeps the state.
  void setBusyIndicator(bool on) { busy_ = on; }
  bool isBusyIndicatorOn() const { return busy_; }

  // Shows the store's popup for rating the app. The desktop only counts the requests.
  void requestReview(const ReviewRequest& request);
  int reviewRequests() const { return reviewRequests_; }

 private:
  void reapOpeners();

  App& app_;
  bool busy_ = false;
  int reviewRequests_ = 0;
  std::vector<std::string> openedLinks_;
  std::vector<int> openers_;
};

// Whether a web address is one the game may hand to a browser (see SystemUi::openUrl).
bool isOpenableUrl(const std::string& url);

}  // namespace eng
