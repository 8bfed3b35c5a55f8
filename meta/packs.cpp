/*
 * Runs the screen where coins buy packs and a ball opens into a prize. state_ holds the balances
 * and the prize; the scene draws them and paces the steps. dropNewBall() makes the ball ready
 * after a delay, a touch then reaches openBall(), and its timers bring in the glow and call
 * showPrize(). Continue, or a purchase on an empty stand, closes the box and goes on to the next
 * ball. The prize is settled when the ball opens, so the later steps only show it. Timers carry
 * owner(), so hide() can cancel an opening midway.
 */
#include "meta/packs.h"

#include <algorithm>
#include <utility>

#include "actors/ballPack.h"
#include "core/commonData.h"
#include "core/look.h"
#include "core/menu.h"
#include "core/translation.h"
#include "engine/app/app.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/number_text.h"
#include "engine/util/random.h"
#include "meta/back_button.h"

namespace game {
namespace {

constexpr eng::Color kWhite = eng::Color::rgb255(255, 255, 255);
constexpr eng::Color kPureGreen{0, 1, 0, 1};

// The prize box's texts: 13 units high, kept to 120 units across.
constexpr double kBoxFontSize = 13;
constexpr double kBoxTextWidth = 120;
constexpr double kBoxButtonScale = 0.4;
// The glow comes in at this opacity and gains kGlowGain every step, turning kGlowTurn degrees.
constexpr double kGlowStart = 0.1;
// From 0.1 the glow is full after 23 steps (22 steps give 0.98, the next is held at 1), by which
// time it has turned 46 degrees.
constexpr double kGlowGain = 0.04;
constexpr double kGlowTurn = 2;

std::shared_ptr<eng::Image> imageAt(const std::string& file, double x, double y, double scale) {
  auto image = eng::Image::create(file);
  image->setPosition(x, y);
  image->setScale(scale, scale);
  return image;
}

}  // namespace

void PacksScene::ShadowedText::set(const std::string& s) const {
  shadow->setText(s);
  text->setText(s);
}

// Without a draw of its own the scene takes numbers from the app's random service, and the
// lambda's reference needs app to outlive the scene.
PacksScene::PacksScene(eng::App& app, RandomDraw draw)
    : app_(app),
      state_(commonData().catalog ? *commonData().catalog : loadCatalog(),
             draw ? std::move(draw) : RandomDraw([&app](std::int64_t n) {
               return app.service<eng::Random>().upTo(n);
             })) {}

PacksScene::~PacksScene() {
  // A scene destroyed without a finished hide still has its listener, whose callback holds this
  // pointer. findService() allows for an input service that is no longer there.
  auto* input = app_.findService<eng::Input>();
  if (touchListener_ != 0 && input) input->removeTouchListener(touchListener_);
}

void PacksScene::create(const eng::SceneEvent&) {
  eng::Group& view = *this->view();
  const double screenW = app_.actualContentWidth();
  const double screenH = app_.actualContentHeight();
  // Half of the width beyond the content area: 60 extra units give 30, which moves the right-hand
  // items out towards the real edge.
  shift_ = (screenW - eng::App::kContentWidth) / 2;

  auto background = eng::Image::create("PacksScreen/BackGround.jpg", screenW, screenH);
  background->setPosition(240, 160);
  view.insert(background);

  glow_ = imageAt("PacksScreen/BallGlowSpinning2.png", 240, 160, 2.7);
  glow_->setName("packsGlow");
  glow_->setAlpha(0);
  view.insert(glow_);

  buildCounters(view);

  ballPack_ = std::make_unique<BallPack>();
  ballPack_->group().setPosition(240, 300);
  ballPack_->group().setName("packsBall");
  view.insert(ballPack_->groupPtr());

  back_ = addBackButton(view, app_, "packsBack", [this] { packsBackListener(); });
  buildBuyButton(view);
  buildPrizeBox();
  view.insert(box_);

  eng::Audio& audio = app_.service<eng::Audio>();
  openingSound_ = audio.loadSound("PackOpening.mp3");
  rewardSound_ = audio.loadSound("PackReward.mp3");
  celebrationSound_ = audio.loadSound("Celebration.mp3");
}

void PacksScene::buildCounters(eng::Group& view) {
  // Coins, then packs: the darker copy 2 units lower, the number, the icon; pinned right. The
  // number ends just left of its icon, so a long balance never runs under it.
  const std::pair<Counter*, std::pair<double, std::pair<const char*, double>>> counters[] = {
      {&coins_, {23, {"Coin/Coin.png", 0.25}}},
      {&packs_, {58, {"TrophieReward/Trophie.png", 0.07}}}};
  for (const auto& [counter, where] : counters) {
    const double y = where.first;
    auto icon = imageAt(where.second.first, 450 + shift_, y, where.second.second);
    // The icon's left edge less 3 units: with no shift, an icon 100 wide at scale 0.25 gives 450 -
    // 12.5 - 3 = 434.5.
    const double right = icon->x() - icon->width() * icon->xScale() / 2 - 3;
    auto text = [&](eng::Color color, double at) {
      auto t = eng::Text::create(
          eng::TextDef{.text = "0", .font = "troika", .size = 20, .color = color});
      // Anchored at its right end, the number grows to the left as it gains digits.
      t->setAnchor(1, 0.5);
      t->setPosition(right, at);
      view.insert(t);
      return t;
    };
    counter->shadow = text(kGoldShadow, y + 2);
    counter->number = text(kGold, y);
    view.insert(icon);
  }
  coins_.number->setName("packsCoins");
  packs_.number->setName("packsCount");
}

void PacksScene::buildBuyButton(eng::Group& view) {
  // Silent: the ball that drops is its sound.
  buy_ = eng::Button::create(eng::ButtonDef{
      .defaultFile = "PacksScreen/GetTrophieUp.png",
      .overFile = "PacksScreen/GetTrophieDown.png",
      .name = "packsBuy",
      .onRelease = [this](const eng::TouchEvent&) { packsBuyListener(); },
  });
  buy_->setScale(0.4, 0.4);
  buy_->setPosition(400 + shift_, 270);
  view.insert(buy_);

  // Over the button while the coins do not pay for a pack; it takes every touch itself.
  cover_ = imageAt("PacksScreen/GetTrophieDisabled.png", 400 + shift_, 270, 0.4);
  cover_->setName("packsBuyCover");
  cover_->setTouchHandler([](const eng::TouchEvent&) { return true; });
  view.insert(cover_);
}

// Both copies start with no text; showPrize() fills them. The shadow is made first and 2 units
// lower, so it lies beneath the gold text.
PacksScene::ShadowedText PacksScene::boxText(double y, const std::string& name) {
  ShadowedText t;
  auto make = [&](eng::Color color, double at) {
    auto text = eng::Text::create(eng::TextDef{.font = "UnitedSansRgHv",
                                               .size = kBoxFontSize,
                                               .wrapWidth = kBoxTextWidth,
                                               .color = color,
                                               .fitWidth = kBoxTextWidth});
    text->setPosition(300, at);
    box_->insert(text);
    return text;
  };
  t.shadow = make(kGoldShadow, y + 2);
  t.text = make(kGold, y);
  t.text->setName(name);
  return t;
}

std::shared_ptr<eng::Button> PacksScene::boxButton(const std::string& key, const std::string& name,
                                                   double y, void (PacksScene::*listener)()) {
  // The label keeps inside the button's picture as well as to the box's text width.
  const double pictureWidth = eng::Image::create("images/shop/BuyWithCoins.png")->width();
  // The label is measured before the button shrinks to 0.4, so 120 units on screen are 300 here. A
  // picture 400 wide allows 340 and the 300 wins; one 300 wide allows only 255.
  const double room = pictureWidth > 0
                          ? std::min(kBoxTextWidth / kBoxButtonScale, 0.85 * pictureWidth)
                          : kBoxTextWidth / kBoxButtonScale;
  auto button = eng::Button::create(eng::ButtonDef{
      .defaultFile = "images/shop/BuyWithCoins.png",
      .overFile = "images/shop/BuyWithCoinsDown.png",
      .label = getTransaltedText(key),
      .font = "UnitedSansRgHv",
      .fontSize = kBoxFontSize / kBoxButtonScale,
      .labelColor = eng::Paint::vertical(kWhite, kCream),
      .labelOverColor = eng::Paint::solid(kCream),
      .labelFitWidth = room,
      .name = name,
      .onRelease = [this, listener](const eng::TouchEvent&) { (this->*listener)(); },
  });
  button->setScale(kBoxButtonScale, kBoxButtonScale);
  button->setPosition(240, y);
  box_->insert(button);
  return button;
}

void PacksScene::buildPrizeBox() {
  box_ = eng::Group::create();
  box_->setName("packsPrizeBox");
  // The green frame: a pure-green copy of the dialog, a little larger, beneath it.
  green_ = imageAt("images/shop/BuyDialogBlue.png", 240, 150, 0.42);
  green_->setTint(kPureGreen);
  green_->setName("packsGreenFrame");
  green_->setAlpha(0);
  // Beneath the normal dialog only its rim shows: 0.42 against 0.4 is 5 percent larger.
  // packsUseListener() turns it on.
  box_->insert(green_);
  box_->insert(imageAt("images/shop/BuyDialogBlue.png", 240, 150, 0.4));
  title_ = boxText(115, "packsTitle");
  name_ = boxText(190, "packsPrizeName");
  use_ = boxButton("Use", "packsUse", 250, &PacksScene::packsUseListener);
  continue_ = boxButton("Continue", "packsContinue", 280, &PacksScene::packsContinueListener);
  box_->setAlpha(0);
}

// Takes the numbers rather than reading state_, because openBall() shows a balance that holds back
// coins already paid.
void PacksScene::setCounters(double coins, double packs) {
  coins_.shadow->setText(eng::numberText(coins));
  coins_.number->setText(eng::numberText(coins));
  packs_.shadow->setText(eng::numberText(packs));
  packs_.number->setText(eng::numberText(packs));
  cover_->setAlpha(coins >= kPackPrice ? 0 : 1);
}

void PacksScene::redrawCounters() {
  setCounters(state_.coins(), state_.packs());
}

void PacksScene::show(const eng::SceneEvent& e) {
  if (e.phase == eng::ScenePhase::Will) {
    removePrizeView();
    state_.forget();
    // Labels are looked up again at each show, so a translation that has changed since create() is
    // picked up.
    use_->setLabel(getTransaltedText("Use"));
    continue_->setLabel(getTransaltedText("Continue"));
    back_->setLabel(getTransaltedText("Back"));
    return;
  }
  ballPack_->init();
  hidePrizeBox();
  // Only a show that brings gameData refreshes the balances and drops a ball; without it the
  // counters keep their last texts.
  if (e.params.contains("gameData")) {
    redrawCounters();
    if (state_.packs() > 0) dropNewBall();
  }
  // Zero means not registered. The test keeps a second show without a hide from adding another
  // listener, which would see each touch twice.
  if (touchListener_ == 0) {
    touchListener_ = app_.service<eng::Input>().addTouchListener(
        [this](const eng::TouchEvent& t) { return packsTouched(t); });
  }
}

void PacksScene::hide(const eng::SceneEvent& e) {
  if (e.phase != eng::ScenePhase::Did) return;
  if (touchListener_ != 0) app_.service<eng::Input>().removeTouchListener(touchListener_);
  touchListener_ = 0;
  ballPack_->pause();
  // The opening's steps belong to this visit: the prize is already in the records, and the next
  // show starts with the box closed.
  app_.service<eng::Timers>().cancelOwner(owner());
  // The id named a timer that has just been cancelled, so it must not be kept for dropNewBall() to
  // cancel later.
  readyTimer_ = 0;
  opening_ = false;
  state_.setReady(false);
}

void PacksScene::dropNewBall() {
  state_.setReady(false);
  eng::Timers& timers = app_.service<eng::Timers>();
  // Only the latest drop makes the ball ready, a full 400 ms after it began.
  if (readyTimer_ != 0) timers.cancel(readyTimer_);
  readyTimer_ = 0;
  if (state_.packs() <= 0) return;
  ballPack_->group().setVisible(true);
  ballPack_->drop();
  readyTimer_ = timers.performWithDelay(
      kReadyMs,
      [this](const eng::TimerEvent&) {
        readyTimer_ = 0;
        state_.setReady(true);
      },
      1, owner());
}

bool PacksScene::packsTouched(const eng::TouchEvent& e) {
  // The position is not looked at, so a touch at any point opens a ready ball. Until then false
  // leaves the touch unhandled.
  if (e.phase != eng::TouchPhase::Ended || !state_.ready()) return false;
  openBall();
  return true;
}

void PacksScene::openBall() {
  // Cleared before anything else, so a second touch cannot open another pack during this opening.
  state_.setReady(false);
  const std::optional<OpenedPrize> prize = state_.open();
  if (!prize) return;
  opening_ = true;
  // The coins an owned prize pays show with its box, not before.
  setCounters(state_.coins() - (prize->owned ? kOwnedPrizeCoins : 0), state_.packs());
  playSound(openingSound_);
  ballPack_->openSpecial();

  eng::Timers& timers = app_.service<eng::Timers>();
  timers.performWithDelay(
      kGlowInMs, [this](const eng::TimerEvent&) { glow_->setAlpha(kGlowStart); }, 1, owner());
  // glowStep() stops for good at opacity 0, so kGlowInMs must pass before the first step comes, or
  // the spin would end at once.
  timers.performWithDelay(
      kGlowSpinMs,
      [this](const eng::TimerEvent&) {
        // A count of 0 repeats without end; glowStep() cancels the timer through its own event id.
        app_.service<eng::Timers>().performWithDelay(
            kGlowStepMs, [this](const eng::TimerEvent& step) { glowStep(step); }, 0, owner());
      },
      1, owner());
  timers.performWithDelay(
      kPrizeBoxMs, [this](const eng::TimerEvent&) { showPrize(); }, 1, owner());
}

void PacksScene::glowStep(const eng::TimerEvent& e) {
  // It brightens until it is fully in and turns for as long as it shows: hiding it (Continue, a
  // purchase, the next show) ends the spin.
  const double alpha = glow_->alpha();
  if (alpha <= 0) {
    app_.service<eng::Timers>().cancel(e.id);
    return;
  }
  glow_->setRotation(glow_->rotation() + kGlowTurn);
  glow_->setAlpha(std::min(1.0, alpha + kGlowGain));
}

void PacksScene::showPrize() {
  // Cleared even when no prize is left, or a later purchase would wait for a Continue that is not
  // on show.
  opening_ = false;
  const std::optional<OpenedPrize>& prize = state_.prize();
  if (!prize) return;
  const CatalogItem& item = *prize->item;
  green_->setAlpha(0);
  redrawCounters();
  title_.set(PacksState::prizeTitle(*prize));
  if (!prize->owned) playSound(celebrationSound_);
  // Use is hidden if it was pressed for the prize before, so each new prize brings it back.
  use_->setAlpha(1);
  name_.set(item.name);

  // The old picture, flag and level go first; overwriting the members alone would leave them in
  // the box.
  removePrizeView();
  if (!item.image.empty()) {
    auto picture = imageAt(item.image, 180, 145, item.imgScale * 0.5);
    picture->setName("packsPrizePicture");
    auto flag = imageAt("images/shop/LevelFlag.png", 120, 125, 0.3);
    auto level =
        eng::Text::create(eng::TextDef{.text = "LVL \n" + eng::numberText(item.level) + "+",
                                       .font = "UnitedSansRgHv",
                                       .size = 10,
                                       .color = kGold});
    level->setPosition(123, 113);
    level->setName("packsPrizeLevel");
    // Inserted in this order, the flag lies over the picture and the level over the flag.
    for (const eng::DisplayObjectPtr& o :
         {eng::DisplayObjectPtr(picture), eng::DisplayObjectPtr(flag),
          eng::DisplayObjectPtr(level)}) {
      box_->insert(o);
    }
    picture_ = picture;
    flag_ = flag;
    levelText_ = level;
  }
  // The box opens last, with its texts and picture already in place.
  box_->setAlpha(1);
  playSound(rewardSound_);
}

void PacksScene::hidePrizeBox() {
  box_->setAlpha(0);
  glow_->setAlpha(0);
}

void PacksScene::removePrizeView() {
  // The members are reset through pointers to them, so a repeated call finds null and does
  // nothing.
  for (eng::DisplayObjectPtr* o : {&picture_, &flag_, &levelText_}) {
    if (*o) (*o)->removeSelf();
    o->reset();
  }
}

void PacksScene::playSound(const eng::Sound& sound) {
  if (const auto& play = commonData().playSound) play(sound, eng::PlayOptions{});
}

void PacksScene::packsBuyListener() {
  if (!state_.buy()) return;
  redrawCounters();
  // The first ball of an empty stand drops at once, closing the box of the last prize. While a
  // ball is still opening it drops at that prize's Continue instead.
  if (state_.packs() == 1 && !opening_) {
    // packs() was read after the purchase, so 1 means that the stand was empty before it.
    hidePrizeBox();
    removePrizeView();
    state_.forget();
    dropNewBall();
  }
}

void PacksScene::packsUseListener() {
  buttonSound();
  if (!state_.use()) return;
  use_->setAlpha(0);
  green_->setAlpha(1);
}

void PacksScene::packsContinueListener() {
  buttonSound();
  hidePrizeBox();
  removePrizeView();
  state_.forget();
  if (state_.continueGoesToMenu()) {
    app_.service<eng::SceneManager>().gotoScene("menu", gameDataParams());
  } else {
    dropNewBall();
  }
}

void PacksScene::packsBackListener() {
  buttonSound();
  // Nothing is stopped here; hide() cancels the opening's timers once the scene has gone.
  app_.service<eng::SceneManager>().gotoScene("menu", gameDataParams());
}

PacksScene* packsScene(eng::App& app) {
  auto* scenes = app.findService<eng::SceneManager>();
  // Null without a scene manager, before the scene is made, or when the name belongs to a scene of
  // another type.
  return scenes ? dynamic_cast<PacksScene*>(scenes->getScene("packs")) : nullptr;
}

void registerPacksScene(eng::App& app) {
  app.service<eng::SceneManager>().registerScene(
      "packs", [&app] { return std::make_unique<PacksScene>(app); });
}

}  // namespace game
