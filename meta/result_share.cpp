/*
 * Captures the screen to a file and passes it to the platform's share sheet, with the busy
 * indicator on from before the capture until the sheet reports back or the flow stops early.
 */
#include "meta/result_share.h"

#include <memory>

#include "config/build_settings.h"
#include "engine/platform/share.h"
#include "engine/platform/system_ui.h"

namespace game {

void shareResult(const ResultShare& flow) {
  eng::SystemUi* ui = flow.systemUi;
  if (ui) ui->setBusyIndicator(true);
  auto busyOff = [ui] {
    if (ui) ui->setBusyIndicator(false);
  };
  const bool captured = flow.capture && flow.capture(flow.file);
  if (!captured || !flow.share) {
    busyOff();
    return;
  }
  if (!flow.share->isAvailable()) {
    busyOff();
    if (flow.isAndroid && flow.cannotShare) flow.cannotShare();
    return;
  }
  eng::ShareRequest request{.message = kShareMessage, .images = {flow.file}};
  if (!flow.isAndroid) {
    request.url = config::webSiteUrl;
    request.anchor = flow.anchor;
    request.arrow = eng::ShareArrow::Down;  // the button sits at the bottom
  }
  // The callback holds copies, because flow may be gone by the time the sheet closes.
  flow.share->share(request, [busyOff, shared = flow.shared](bool) {
    busyOff();
    if (shared) shared();
  });
}

}  // namespace game
