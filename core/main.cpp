#include "core/main.h"

#include "actors/menu_figures.h"
#include "actors/notification_figure.h"
#include "core/commonData.h"
#include "core/menu.h"
#include "core/newLevel.h"
#include "core/notification.h"
#include "core/stats.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/platform/notifications.h"
#include "engine/platform/system_info.h"
#include "engine/scene/scene_manager.h"
#include "meta/achivments.h"
#include "meta/album.h"
#include "meta/gameOver.h"
#include "meta/openPack.h"
#include "meta/packs.h"
#include "meta/shop.h"
#include "meta/statsCopy.h"
#include "runner/game.h"

namespace game {

void notificationListener(const eng::Notification& notification) {
  if (notification.type == "local") commonData().isTropyOnHighScore = true;
}

void startGame(eng::App& app) {
  app.service<eng::SystemInfo>().hideStatusBar();
  eng::NotificationService& notifications = eng::notificationService(app);
  notifications.setListener(notificationListener);
  // Opened from a reminder: the same as one arriving now, before the menu counts the launch.
  if (auto launch = notifications.launchNotification()) notificationListener(*launch);

  installMenuFigures(app);
  registerMenuScene(app);
  registerStatsScene(app);
  registerGameScene(app);
  registerShopScene(app);
  registerNewLevelScene(app);
  registerNotificationScene(app, makeNotificationPopUp);
  registerPacksScene(app);
  registerAlbumScene(app);
  registerOpenPackScene(app);
  registerStatsCopyScene(app);
  registerGameOverScene(app);
  registerAchivmentsScene(app);
  // The splash's idle frames decode the sounds the runner and the screens after it load.
  app.service<eng::Audio>().decodeAhead(eng::soundAssetPaths());
  app.service<eng::SceneManager>().gotoScene("menu");
}

}  // namespace game
