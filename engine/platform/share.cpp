#include "engine/platform/share.h"

#include "engine/app/app.h"
#include "engine/platform/standins.h"
#include "engine/util/file_util.h"
#include "engine/util/json_util.h"

namespace eng {

ShareService& shareService(App& app) {
  return app.service<DesktopShare>();
}

DesktopShare::DesktopShare(App& app) : app_(app) {}

bool DesktopShare::isAvailable() const {
  return app_.service<Standins>().flag("share", "available", true);
}

void DesktopShare::share(const ShareRequest& request, std::function<void(bool completed)> done) {
  if (!isAvailable()) {
    app_.post([done = std::move(done)] {
      if (done) done(false);
    });
    return;
  }
  // The request is captured by value because the caller's may be gone when the outcome arrives.
  app_.service<Standins>().complete("share", [this, request, done = std::move(done)](bool ok) {
    bool completed = ok && record(request);
    if (done) done(completed);
  });
}

bool DesktopShare::record(const ShareRequest& request) const {
  namespace fs = std::filesystem;
  fs::path root = app_.platformDir() / "shared";
  std::error_code ec;
  fs::create_directories(root, ec);
  // Takes the lowest free number: with 1, 2 and 4 present it is 3.
  int n = 1;
  while (fs::exists(root / std::to_string(n), ec)) ++n;
  fs::path dir = root / std::to_string(n);
  if (!fs::create_directory(dir, ec)) return false;

  Json images = Json::array();
  for (const auto& img : request.images) {
    // Only the file's own name is kept, so nothing is written outside the share's folder.
    fs::path name = img.filename();
    // A missing image is skipped and does not fail the share.
    if (name.empty() || !fs::is_regular_file(img, ec)) continue;
    if (fs::copy_file(img, dir / name, fs::copy_options::overwrite_existing, ec)) {
      images.push_back(name.string());
    }
  }
  Json j{{"message", request.message}, {"url", request.url}, {"images", images}};
  if (request.anchor && !request.anchor->empty()) {
    j["anchor"] = {request.anchor->xMin, request.anchor->yMin, request.anchor->xMax,
                   request.anchor->yMax};
  }
  // Written last, so it names only images that were really copied.
  return writeFileAtomically(dir / "share.json", jsonText(j));
}

}  // namespace eng
