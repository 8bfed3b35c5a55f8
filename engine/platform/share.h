// The share sheet: iOS's activity sheet (image, text and link, anchored at a button) and
// Android's social share (message and image).
//
// Desktop stand-in: a share writes what would have been sent into platform/shared/<n>/
// (share.json with the text, link and image names, and copies of the images). The "share"
// entry of platform/standins.json can make it unavailable ("available": false), fail or wait.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/affine.h"

namespace eng {

class App;

enum class ShareArrow { Any, Up, Down };

struct ShareRequest {
  std::string message = {};
  std::vector<std::filesystem::path> images = {};
  std::string url = {};               // the link sent with the text (iOS)
  std::optional<Bounds> anchor = {};  // content coordinates of the control the sheet points at
  ShareArrow arrow = ShareArrow::Any;
};

class ShareService {
 public:
  virtual ~ShareService() = default;
  // Whether the sheet can be offered now (answers at once).
  virtual bool isAvailable() const = 0;
  // Opens the sheet; done hears, in a later frame, whether the player completed the share.
  // When the sheet is not available done still runs, with false.
  virtual void share(const ShareRequest& request, std::function<void(bool completed)> done) = 0;
};

ShareService& shareService(App& app);

class DesktopShare : public ShareService {
 public:
  explicit DesktopShare(App& app);
  bool isAvailable() const override;
  void share(const ShareRequest& request, std::function<void(bool completed)> done) override;

 private:
  bool record(const ShareRequest& request) const;

  App& app_;
};

}  // namespace eng
