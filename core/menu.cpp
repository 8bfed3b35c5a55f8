#include "core/menu.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "core/catalog.h"
#include "core/collection.h"
#include "core/commonData.h"
#include "core/look.h"
#include "core/menu_services.h"
#include "core/record_files.h"
#include "core/record_load.h"
#include "core/translation.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/display/image.h"
#include "engine/display/picture_decoder.h"
#include "engine/input/input.h"
#include "engine/platform/system_info.h"
#include "engine/platform/system_ui.h"
#include "engine/scene/scene_manager.h"

namespace game {

namespace {

// The splash covers the menu this long after the first show.
constexpr double kSplashMs = 2000;

// The big buttons' labels: gold at the bottom rising to cream, cream while pressed.
const eng::Color kLabelGold = eng::Color::rgb255(255, 180, 0);
const eng::Color kLabelCream = kCream;
const eng::Color kLevelRed = eng::Color::rgb255(220, 30, 30);

constexpr const char* kBigButtonUp = "MainMenu/EmptyBtnUp.png";
constexpr const char* kBigButtonDown = "MainMenu/EmptyBtnDown.png";
constexpr const char* kJingle = "sounds/123 Zuno Vornets.mp3";

bool hasRecord() {
  return commonData().gameData.is_object();
}

void logEvent(const std::string& name) {
  if (auto* analytics = commonData().analytics) analytics->logEvent(name, {});
}

// The scene that the menu made, found through the scene manager.
MenuScene* findMenu(eng::App& app) {
  auto* scenes = app.findService<eng::SceneManager>();
  return scenes ? dynamic_cast<MenuScene*>(scenes->getScene("menu")) : nullptr;
}

// A full-screen image stretched over the real screen.
std::shared_ptr<eng::Image> fullScreen(const std::string& file, const MenuBox& screen) {
  auto image = eng::Image::create(file, screen.width, screen.height);
  image->setPosition(screen.x, screen.y);
  return image;
}

// An image scaled to a height, keeping its proportions (square when the file is missing).
std::shared_ptr<eng::Image> imageOfHeight(const std::string& file, double height) {
  auto image = eng::Image::create(file);
  const double w = image->naturalWidth(), h = image->naturalHeight();
  image->setWidth(h > 0 ? height * w / h : height);
  image->setHeight(height);
  return image;
}

// The icon on the right part of a big button, and the name it is found by.
std::shared_ptr<eng::Image> bigButtonIcon(const std::string& key, const MenuBox& box) {
  const char* file = key == "Play"   ? "MainMenu/IcoPlay.png"
                     : key == "Shop" ? "MainMenu/IcoShop.png"
                                     : "images/album/Cards.png";
  auto icon = imageOfHeight(file, 0.6 * box.height);
  icon->setPosition(box.right() - 0.05 * box.width - icon->width() / 2, box.y);
  icon->setName("menu" + key + "Icon");
  return icon;
}

// How wide a big button's label may be drawn, in the button picture's own units: centred where
// it stands, it keeps clear of the icon on its right and of the button's rounded left end.
double bigButtonLabelWidth(const std::string& key, const MenuBox& box, double labelX) {
  const double naturalW = eng::Image::create(kBigButtonUp)->naturalWidth();
  if (!(naturalW > 0) || !(box.width > 0)) return 0;
  const double toNatural = naturalW / box.width;
  const double end = 0.05 * naturalW;
  const double iconLeft =
      naturalW / 2 - toNatural * (0.05 * box.width + bigButtonIcon(key, box)->width());
  const double room = std::min(iconLeft - end - labelX, labelX + naturalW / 2 - end);
  return std::max(2 * room, 0.0);
}

}  // namespace

eng::SceneParams gameDataParams() {
  return {{"gameData", commonData().gameData}};
}

eng::SceneParams runParams() {
  eng::SceneParams params = gameDataParams();
  params["isTutorial"] = false;
  return params;
}

MenuScene* menuScene(eng::App& app) {
  return findMenu(app);
}

MenuScene::MenuScene(eng::App& app) : app_(app) {}

MenuScene::~MenuScene() {
  // The app may be closing: its services are gone by then and take the listeners with them.
  if (auto* input = app_.findService<eng::Input>(); input && keyListener_) {
    input->removeKeyListener(keyListener_);
  }
}

void MenuScene::create(const eng::SceneEvent&) {
  // The daily reward's layers come first: the popup code takes them before any record loads.
  const MenuLayout layout = menuLayout(app_.actualContentWidth(), app_.actualContentHeight());
  auto blocker = eng::Rect::create(layout.screen.x, layout.screen.y, layout.screen.width,
                                   layout.screen.height);
  blocker->setFillColor(eng::Color::rgb255(0, 0, 0));
  blocker->setAlpha(0);
  blocker->setName("dailyRewardBlocker");
  // While it shows it keeps every touch from the menu beneath; at opacity 0 it takes none.
  blocker->setTouchHandler([](const eng::TouchEvent&) { return true; });
  auto popup = eng::Group::create();
  popup->setName("dailyRewardPopup");
  popup->setAlpha(0);
  dailyReward_ = DailyRewardLayers{.popup = popup, .blocker = blocker};

  // The hub's equipped-item defaults, the shop's previews, the shared functions and the
  // system-event handler.
  setUpMenuSceneHub(app_);

  // The record loads reach the menu while it exists; the subscription goes with it.
  recordListener_ = commonData().recordReloaded.subscribe(
      [this](const RecordReloaded& e) { onRecordReloaded(e); });
  installBackKey();

  buildScreen();
  installDailyReward(app_, dailyReward_);
}

void MenuScene::onRecordReloaded(const RecordReloaded& e) {
  switch (e.point) {
    case RecordLoadPoint::GameRecordInstalled:
      setFirstGame(e.isFirstGame);
      break;
    case RecordLoadPoint::LanguageCompleted:
      relabelButtons();
      break;
    case RecordLoadPoint::LevelKnown:
      showLevelTexts(e.level, e.levelTitle);
      break;
    case RecordLoadPoint::OwnedItemsInstalled:
      restartHero();
      break;
    case RecordLoadPoint::GameRecordLoaded:
      break;
  }
}

void MenuScene::installBackKey() {
  // The one handler of the hardware back key, for every scene: acts on the release and keeps
  // both phases of the key from anything else.
  keyListener_ = app_.service<eng::Input>().addKeyListener([this](const eng::KeyEvent& e) {
    if (e.keyName != "back") return false;
    if (e.phase == eng::KeyPhase::Up) onBackKey();
    return true;
  });
}

void MenuScene::onBackKey() {
  auto& scenes = app_.service<eng::SceneManager>();
  // The current scene is the one beneath any overlay, so an overlay follows its scene's rule.
  const std::string current = scenes.currentSceneName();
  switch (backKeyAction(current)) {
    case BackKeyAction::ExitApp:
      app_.service<eng::SystemInfo>().exitApp();
      return;
    case BackKeyAction::AskRunner:
      if (auto* runner = dynamic_cast<RunnerBackKey*>(scenes.getScene("game"));
          runner && runner->outerPauseGame()) {
        return;
      }
      break;
    case BackKeyAction::GoToMenu:
      break;
  }
  buttonSound();
  scenes.gotoScene("menu", gameDataParams());
}

void MenuScene::buildScreen() {
  const MenuLayout l = menuLayout(app_.actualContentWidth(), app_.actualContentHeight());
  eng::Group& v = *view();
  // The player comes back to the menu after every other scene: its pictures stay decoded.
  v.setKeepsPictures(true);

  v.insert(fullScreen("MainMenu/MainMenu BG.jpg", l.screen));

  // The hero stands in a layer of its own so that it keeps its place in the drawing order.
  auto heroLayer = eng::Group::create();
  heroLayer->setName("menuHeroLayer");
  v.insert(heroLayer);
  auto& figures = app_.service<MenuFigures>();
  if (figures.makeHero) hero_ = figures.makeHero(*heroLayer, l.heroX);

  // The level bar on Play, its level on the left and its title on the right.
  auto bar = eng::Image::create("MainMenu/MainMenuLelBar.png", l.levelBar.width, l.levelBar.height);
  bar->setPosition(l.levelBar.x, l.levelBar.y);
  v.insert(bar);
  const double pad = 0.05 * l.levelBar.width;
  levelText_ = eng::Text::create(eng::TextDef{.text = "LVL 0",
                                              .font = "UnitedSansRgHv",
                                              .size = 10,
                                              .align = eng::TextAlign::Left,
                                              .color = kLevelRed});
  levelText_->setAnchor(0, 0.5);
  levelText_->setPosition(l.levelBar.left() + pad, l.levelBar.y);
  levelText_->setName("menuLevel");
  v.insert(levelText_);
  levelTitle_ = eng::Text::create(eng::TextDef{.text = "",
                                               .font = "UnitedSansRgHv",
                                               .size = 10,
                                               .align = eng::TextAlign::Right,
                                               .color = kLevelRed});
  levelTitle_->setAnchor(1, 0.5);
  levelTitle_->setPosition(l.levelBar.right() - pad, l.levelBar.y);
  levelTitle_->setName("menuLevelTitle");
  v.insert(levelTitle_);

  play_ = bigButton("menuPlay", "Play", 80, l.play, [this] { onPlay(); });
  shop_ = bigButton("menuShop", "Shop", 64, l.shop, [this] { onShop(); });
  packs_ = bigButton("menuPacks", "Packs", 64, l.packs, [this] { onPacks(); });
  for (const auto& b : {play_, shop_, packs_}) v.insert(b);

  v.insert(rowButton("menuStats", "MainMenu/StatsUp.png", "MainMenu/StatsDown.png", l.stats,
                     [this] { onStats(); }));
  v.insert(rowButton("menuLeaderboard", "MainMenu/LeaderBoardUp.png",
                     "MainMenu/LeaderBoardDown.png", l.leaderboard, [this] { onLeaderboard(); }));
  v.insert(rowButton("menuAchievements", "MainMenu/ChallengeUp.png", "MainMenu/ChallengeDown.png",
                     l.achievements, [this] { onAchievements(); }));
  mute_ = rowButton("menuMute", "ExtrasMenu/UnMute.png", "ExtrasMenu/UnMuteDown.png", l.mute,
                    [this] { onMute(true); });
  unmute_ = rowButton("menuUnmute", "ExtrasMenu/Mute.png", "ExtrasMenu/MuteDown.png", l.mute,
                      [this] { onMute(false); });
  v.insert(mute_);
  v.insert(unmute_);
  v.insert(rowButton("menuSocial", "ExtrasMenu/FBLike.png", "ExtrasMenu/FBLikeDown.png", l.social,
                     [this] { onSocial(); }));

  auto handLayer = eng::Group::create();
  handLayer->setName("menuHandLayer");
  v.insert(handLayer);
  if (figures.makeHand) {
    hand_ = figures.makeHand(*handLayer);
    if (hand_) hand_->view().setVisible(false);
  }

  auto logo = eng::Image::create("ExtrasMenu/Logo.png", l.logo.width, l.logo.height);
  logo->setPosition(l.logo.x, l.logo.y);
  v.insert(logo);

  // The icons ride on the right part of their buttons and take no touches of their own.
  const std::pair<const char*, const MenuBox*> icons[] = {
      {"Play", &l.play}, {"Shop", &l.shop}, {"Packs", &l.packs}};
  for (const auto& [key, box] : icons) v.insert(bigButtonIcon(key, *box));

  buildLanguageBar(l.languageBar);
  v.insert(rowButton("menuLanguage", "ExtrasMenu/LangUp.png", "ExtrasMenu/LangDown.png", l.language,
                     [this] { onLanguageButton(); }));

  v.insert(dailyReward_.blocker);
  v.insert(dailyReward_.popup);

  // The splash keeps every touch from the menu for as long as it exists.
  splash_ = fullScreen("images/Splash.jpg", l.screen);
  splash_->setName("menuSplash");
  splash_->setTouchHandler([](const eng::TouchEvent&) { return true; });
  v.insert(splash_);
  refreshMute();
}

std::shared_ptr<eng::Button> MenuScene::bigButton(const std::string& name, const std::string& key,
                                                  double fontSize, const MenuBox& box,
                                                  std::function<void()> action) {
  // Made at the picture's own size, where the label's size and shift are given, then scaled as
  // a whole to its share of the screen. A label too long for the room beside the icon is drawn
  // smaller.
  const double labelX = key == "Play" ? -80.0 : 0.0;
  auto b = eng::Button::create(eng::ButtonDef{
      .defaultFile = kBigButtonUp,
      .overFile = kBigButtonDown,
      .label = getTransaltedText(key),
      .font = "UnitedItalicRgHv",
      .fontSize = fontSize,
      .labelColor = eng::Paint::vertical(kLabelCream, kLabelGold),
      .labelOverColor = eng::Paint::solid(kLabelCream),
      .labelXOffset = labelX,
      .labelFitWidth = bigButtonLabelWidth(key, box, labelX),
      .name = name,
      .onRelease = [action = std::move(action)](const eng::TouchEvent&) { action(); },
  });
  const double scale = b->width() > 0 ? box.width / b->width() : 1;
  b->setScale(scale, scale);
  b->setPosition(box.x, box.y);
  return b;
}

std::shared_ptr<eng::Button> MenuScene::rowButton(const std::string& name, const std::string& file,
                                                  const std::string& pressedFile,
                                                  const MenuBox& box,
                                                  std::function<void()> action) {
  auto b = eng::Button::create(eng::ButtonDef{
      .defaultFile = file,
      .overFile = pressedFile,
      .width = box.width,
      .height = box.height,
      .name = name,
      .onRelease = [action = std::move(action)](const eng::TouchEvent&) { action(); },
  });
  b->setPosition(box.x, box.y);
  return b;
}

void MenuScene::buildLanguageBar(const MenuBox& bar) {
  languageBar_ = eng::Group::create();
  languageBar_->setName("menuLanguageBar");
  auto back = eng::Image::create("ExtrasMenu/LangBar.png", bar.width, bar.height);
  back->setPosition(bar.x, bar.y);
  languageBar_->insert(back);
  // One flag per language, in the picker's order, 25 units apart from the bar's left end.
  const double flagSize = 0.8 * bar.height;
  int n = 0;
  for (std::string_view code : allLanguages) {
    ++n;
    const std::string lang(code);
    auto flag = eng::Button::create(eng::ButtonDef{
        .defaultFile = "images/languages/" + lang + ".png",
        .width = flagSize,
        .height = flagSize,
        .name = "menuFlag_" + lang,
        .onRelease = [this, lang](const eng::TouchEvent&) { onLanguagePicked(lang); },
    });
    flag->setPosition(languageFlagX(bar, n), bar.y);
    languageBar_->insert(flag);
  }
  languageBar_->setVisible(false);
  view()->insert(languageBar_);
}

namespace {

void preloadRun(eng::App& app) {
  // The splash's two seconds decode what Play shows next: the runner's world and cast on the
  // field the record has chosen, and the game over that ends a run.
  const std::string field = "images/" + commonData().selectedField;
  const bool known = !eng::picturesUnder(field, false).empty();
  eng::preloadPictures(app, {{"images"},
                              {"images/boostparticles"},
                              {"images/Scoreboard"},
                              {"images/PauseScreen"},
                              {"images/Continue"},
                              {known ? std::string_view(field) : "images/SoccerField Test"},
                              {"HeroResized", true},
                              {"Kids", true},
                              {"Referee", true},
                              {"Coach", true},
                              {"balls", true},
                              {"Coin", true},
                              {"Comments", true},
                              {"BG", true},
                              {"Goal", true},
                              {"WaterBot", true},
                              {"HeroMsg", true},
                              {"Tutorialhand", true},
                              {"BlueSet/End", true},
                              {"TrophieReward", true},
                              {"Promotion Wings", true}});
}

}  // namespace

void MenuScene::show(const eng::SceneEvent& e) {
  CommonData& hub = commonData();
  if (e.phase == eng::ScenePhase::Will) {
    if (hero_) hero_->reload();
    const bool firstShow = !splashRemovalAsked_;
    if (firstShow) {
      splashRemovalAsked_ = true;
      app_.service<eng::Timers>().performWithDelay(
          kSplashMs, [this](const eng::TimerEvent&) { removeSplash(); });
    } else {
      // Back on the menu, what it leads to next is decoded behind it: the shop, the album and
      // the packs. What the run showed may then make room for them.
      eng::preloadPictures(app_, {{"images/shop", true},
                                  {"images/album", true},
                                  {"Packs", true},
                                  {"PacksScreen", true}});
    }
    if (!hasRecord()) loadRecordsAtFirstShow(app_);
    if (firstShow) preloadRun(app_);
    refreshMute();
    return;
  }
  if (hero_) {
    hero_->init();
    hero_->menuIdle();
  }
  if (splash_ && hub.playSound) {
    hub.playSound(app_.service<eng::Audio>().loadSound(kJingle), eng::PlayOptions{});
  }
  if (hasRecord() && hub.getLevel && hub.getLevelName) {
    const int level = hub.getLevel();
    showLevelTexts(level, hub.getLevelName(level));
  }
  showHint();
}

void MenuScene::hide(const eng::SceneEvent& e) {
  if (e.phase != eng::ScenePhase::Will) return;
  if (hero_) hero_->pause();
  if (hand_) hand_->pause();
}

void MenuScene::showHint() {
  if (!hand_) return;
  const MenuHint hint = hasRecord() ? menuHintTarget(commonData().gameData) : MenuHint::None;
  eng::DisplayObject& hand = hand_->view();
  if (hint == MenuHint::None) {
    hand_->pause();
    hand.setVisible(false);
    return;
  }
  // Over the button, a quarter of its size right of and below its centre.
  const eng::Button& b = hint == MenuHint::Play ? *play_ : *packs_;
  const double w = b.width() * b.xScale(), h = b.height() * b.yScale();
  hand.setPosition(b.x() + w / 4, b.y() + h / 4);
  hand.setVisible(true);
  hand_->init();
  hand_->tapLeft();
}

void MenuScene::removeSplash() {
  if (!splash_) return;
  splash_->removeSelf();
  splash_.reset();
  if (!hasRecord()) return;
  // The runner is made now, out of sight, so that Play starts a run without a wait; a player who
  // has never finished a game goes straight into it.
  auto& scenes = app_.service<eng::SceneManager>();
  if (scenes.isRegistered("game")) scenes.loadScene("game", runParams());
  if (isFirstGame_) goTo("game", runParams());
}

void MenuScene::goTo(const std::string& scene, eng::SceneParams params) {
  auto& scenes = app_.service<eng::SceneManager>();
  if (!scenes.isRegistered(scene)) {
    std::fprintf(stderr, "menu: the scene \"%s\" is not in this build yet\n", scene.c_str());
    return;
  }
  scenes.gotoScene(scene, std::move(params));
}

void MenuScene::refreshMute() {
  const bool muted = commonData().isMute;
  if (mute_) mute_->setVisible(!muted);
  if (unmute_) unmute_->setVisible(muted);
}

void MenuScene::relabelButtons() {
  // The record's language may have just changed; the lookup follows it from here on.
  setCurrentLanguage(hasRecord() ? &commonData().gameData : nullptr,
                     app_.service<eng::SystemInfo>().interfaceLanguage());
  if (play_) play_->setLabel(getTransaltedText("Play"));
  if (shop_) shop_->setLabel(getTransaltedText("Shop"));
  if (packs_) packs_->setLabel(getTransaltedText("Packs"));
}

void MenuScene::showLevelTexts(int level, const std::string& title) {
  if (levelText_) levelText_->setText("LVL " + std::to_string(level));
  if (levelTitle_) levelTitle_->setText(title);
}

void MenuScene::restartHero() {
  if (!hero_) return;
  hero_->pause();
  hero_->reload();
  hero_->init();
}

bool MenuScene::isLanguageBarShown() const {
  return languageBar_ && languageBar_->isVisible();
}

void MenuScene::onPlay() {
  if (!hasRecord()) return;
  buttonSound();
  if (!app_.service<eng::SceneManager>().isRegistered("game")) return goTo("game", {});
  nlohmann::json& record = commonData().gameData;
  record["isPlayPressed"] = true;
  if (isFirstGame_) {
    logEvent("startTutorial");
    record["gamesCountForInstruct"] = 7;
  }
  goTo("game", runParams());
  isFirstGame_ = false;
}

void MenuScene::onShop() {
  if (!hasRecord()) return;
  buttonSound();
  if (!app_.service<eng::SceneManager>().isRegistered("shop")) return goTo("shop", {});
  commonData().gameData["isShopPressed"] = true;
  goTo("shop", gameDataParams());
}

void MenuScene::onPacks() {
  if (!hasRecord()) return;
  buttonSound();
  if (!app_.service<eng::SceneManager>().isRegistered("album")) return goTo("album", {});
  commonData().gameData["isPacksPressed"] = true;
  goTo("album", gameDataParams());
}

void MenuScene::onStats() {
  if (!hasRecord()) return;
  buttonSound();
  logEvent("statsScreen");
  goTo("stats", gameDataParams());
}

void MenuScene::onLeaderboard() {
  if (!hasRecord()) return;
  buttonSound();
  logEvent("leaderboardScreen");
  CommonData& hub = commonData();
  if (app_.service<eng::SystemInfo>().isIos()) {
    if (hub.iosGamesService) hub.iosGamesService->showLeaderboards("all");
  } else if (hub.androidGamesService) {
    hub.androidGamesService->showLeaderboards();
  }
}

void MenuScene::onAchievements() {
  if (!hasRecord()) return;
  buttonSound();
  CommonData& hub = commonData();
  if (app_.service<eng::SystemInfo>().isIos()) {
    if (hub.iosGamesService) hub.iosGamesService->showAchievements();
  } else if (hub.androidGamesService) {
    hub.androidGamesService->showAchievements();
  }
  logEvent("achievementsScreen");
}

void MenuScene::onMute(bool mute) {
  if (!hasRecord()) return;
  commonData().isMute = mute;
  refreshMute();
}

void MenuScene::onSocial() {
  if (!hasRecord()) return;
  logEvent("fbLikePressed");
  app_.service<eng::SystemUi>().openUrl(config::socialPageUrl);
}

void MenuScene::onLanguageButton() {
  if (!hasRecord()) return;
  buttonSound();
  languageBar_->setVisible(!languageBar_->isVisible());
}

void MenuScene::onLanguagePicked(const std::string& code) {
  if (!hasRecord()) return;
  buttonSound();
  CommonData& hub = commonData();
  hub.gameData["language"] = code;
  languageBar_->setVisible(false);
  relabelButtons();
  if (hub.saveTable) hub.saveTable(hub.gameData, GAME_DATA_FILE);
}

void registerMenuScene(eng::App& app) {
  app.service<eng::SceneManager>().registerScene("menu", [&app] {
    loadMenuModule(app);
    return std::make_unique<MenuScene>(app);
  });
}

}  // namespace game
