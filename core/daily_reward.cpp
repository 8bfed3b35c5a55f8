#include "core/daily_reward.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/daily_reward_rules.h"
#include "core/look.h"
#include "core/record_files.h"
#include "core/translation.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "engine/util/wall_clock.h"

namespace game {
namespace {

constexpr eng::Color kLabelBottom = eng::Color::rgb255(255, 180, 0);

constexpr double kBlockerAlpha = 0.7;
constexpr double kCardGap = 3;
constexpr double kCountStepMs = 10;
constexpr double kHideDelayMs = 300;
constexpr double kBurstX = 240;
constexpr double kBurstY = 280;
constexpr double kCardTextInset = 3;       // a card's texts keep this far from its sides
constexpr double kTitleInset = 20;         // the title keeps this far from the screen's sides
constexpr double kClaimLabelShare = 0.85;  // of the Claim picture's width

// An image at a given width, its height kept in the picture's proportion.
std::shared_ptr<eng::Image> imageAtWidth(const std::string& path, double width) {
  auto image = eng::Image::create(path);
  const double ratio = image->naturalWidth() > 0
                           ? static_cast<double>(image->naturalHeight()) / image->naturalWidth()
                           : 1.0;
  image->setWidth(width);
  image->setHeight(width * ratio);
  return image;
}

// A text in its box: wrapped at `wrapWidth` when given, and drawn smaller when it would still be
// wider than `fitWidth` or taller than `fitHeight`.
std::shared_ptr<eng::Text> text(const std::string& s, const char* font, double size,
                                eng::Color color, double wrapWidth = 0, double fitWidth = 0,
                                double fitHeight = 0) {
  return eng::Text::create(eng::TextDef{.text = s,
                                        .font = font,
                                        .size = size,
                                        .wrapWidth = wrapWidth,
                                        .color = color,
                                        .fitWidth = fitWidth,
                                        .fitHeight = fitHeight});
}

}  // namespace

DailyRewardPopup::DailyRewardPopup(eng::App& app) : app_(app) {
  // Made before this service, the timers outlive it: nothing fires into a destroyed popup.
  app_.service<eng::Timers>();
  coinsSound_ = app_.service<eng::Audio>().loadSound("CoinsGoal.mp3");
}

DailyRewardPopup::~DailyRewardPopup() = default;

void DailyRewardPopup::attach(DailyRewardLayers layers) {
  layers_ = std::move(layers);
}

void DailyRewardPopup::giveDailyReward() {
  CommonData& hub = commonData();
  if (!hub.gameData.is_object()) return;
  const DailyRewardCheck check =
      DailyRewardRules::check(hub.gameData, app_.service<eng::WallClock>().nowSeconds());
  if (!check.eventName.empty() && hub.analytics) {
    hub.analytics->logEvent(check.eventName, check.eventParams);
  }
  if (check.due) {
    show(check.day);
  } else if (shown_) {
    hide();
  }
}

void DailyRewardPopup::claim() {
  // A second press before the popup hides, or a press on a popup a reload has closed, pays
  // nothing: the reward belongs to the showing.
  if (!armed_ || !shown_) return;
  armed_ = false;
  CommonData& hub = commonData();
  buttonSound();
  if (!hub.gameData.is_object()) return;

  const DailyRewardClaim paid = DailyRewardRules::claim(hub.gameData);
  if (hub.saveTable) hub.saveTable(hub.gameData, GAME_DATA_FILE);

  // The counter runs on by itself, also after the popup has hidden.
  auto& timers = app_.service<eng::Timers>();
  timers.cancel(counting_);
  counting_ = 0;
  if (paid.coins > 0) {
    const double before = paid.coinsBefore;
    counting_ = timers.performWithDelay(
        kCountStepMs, [this, before](const eng::TimerEvent& e) { setCounter(before + e.count); },
        paid.coins);
  }

  const std::uint64_t showing = showing_;
  timers.performWithDelay(kHideDelayMs, [this, showing](const eng::TimerEvent&) {
    if (burst_ && layers_.popup) {
      if (auto layer = layers_.popup->parentPtr()) burst_(*layer, kBurstX, kBurstY);
    }
    const CommonData& hub = commonData();
    if (hub.playSound) hub.playSound(coinsSound_, eng::PlayOptions{});
    // A check that showed the popup again meanwhile keeps it up for its own Claim.
    if (showing_ == showing) hide();
  });
}

std::string DailyRewardPopup::counterText() const {
  return counter_ ? counter_->text() : "";
}

void DailyRewardPopup::build() {
  built_ = true;
  eng::Group& popup = *layers_.popup;
  const double screenW = app_.actualContentWidth();
  const double screenH = app_.actualContentHeight();
  const double left = app_.screenOriginX();

  // The backdrop: a dark red glow with the team picture over it, across the real screen.
  auto glow = eng::Rect::create(240, 160, screenW, screenH);
  glow->setFill(eng::Paint::radial(eng::Color::rgb255(130, 16, 16), eng::Color::rgb255(40, 0, 0), 0,
                                   static_cast<float>(screenW / 2)));
  popup.insert(glow);
  popup.insert(eng::Image::create("images/TeamImage.png", screenW, screenH));
  popup.child(1)->setPosition(240, 160);

  // The week, day 1 at the left screen edge. On a narrow screen the last card runs past the
  // right edge; its texts keep to the part that shows.
  const double cardW = screenW * 0.14;
  const double screenRight = left + screenW;
  double cardsTop = 160;
  for (int day = 1; day <= DAILY_REWARD_GEM_DAY; ++day) {
    auto card = eng::Group::create();
    const double cardX = left + (day - 1) * (cardW + kCardGap) + cardW / 2;
    card->setPosition(cardX, 160);
    card->setName("dailyRewardCard" + std::to_string(day));
    DayCard& images = cards_[static_cast<std::size_t>(day - 1)];
    images.normal = imageAtWidth("images/shop/ItemsNoCash.png", cardW);
    images.current = imageAtWidth("images/shop/ShopItemExlusive.png", cardW);
    images.current->setVisible(false);
    card->insert(images.normal);
    card->insert(images.current);
    const double cardH = images.normal->height();
    cardsTop = 160 - cardH / 2;
    const double textW = 2 * std::min(cardW / 2, screenRight - cardX) - 2 * kCardTextInset;

    auto title = text(getTransaltedText("DailyRewardDay") + " " + std::to_string(day),
                      "UnitedSansRgHv", 11, kCream, 0, textW);
    title->setPosition(0, -cardH / 2 + 12);
    card->insert(title);
    const bool gem = day == DAILY_REWARD_GEM_DAY;
    card->insert(imageAtWidth(gem ? "images/ZunoGem.png" : "images/IcoCoins.png", cardW / 2));
    auto amount = text(gem ? "1" + getTransaltedText("ZunoGems")
                           : std::to_string(dailyRewardCoins(day)) + " Coins",
                       "UnitedSansRgHv", 10, kGold, 0, textW);
    amount->setPosition(0, cardH / 2 - 14);
    card->insert(amount);
    popup.insert(card);
  }

  // The coin counter at the top left of the real screen.
  auto coin = eng::Image::create("Coin/Coin.png");
  coin->setScale(0.25, 0.25);
  coin->setPosition(left + 20, 20);
  popup.insert(coin);
  counterShadow_ = text("0", "UnitedSansRgHv", 20, kGoldShadow);
  counter_ = text("0", "UnitedSansRgHv", 20, kGold);
  counter_->setName("dailyRewardCounter");
  for (auto& t : {counterShadow_, counter_}) {
    t->setAnchor(0, 0.5);
    popup.insert(t);
  }
  counterShadow_->setPosition(left + 36, 22);
  counter_->setPosition(left + 36, 20);

  // Claim, drawn at the picture's size with its large label, then scaled as a whole.
  const double claimW = eng::Image::create("BlueSet/End/EGMainMenuUp.png")->naturalWidth();
  claimButton_ = eng::Button::create(eng::ButtonDef{
      .defaultFile = "BlueSet/End/EGMainMenuUp.png",
      .overFile = "BlueSet/End/EGMainMenuDown.png",
      .label = getTransaltedText("Claim"),
      .font = "UnitedSansRgHv",
      .fontSize = 40,
      .labelColor = eng::Paint::vertical(kCream, kLabelBottom),
      .labelOverColor = eng::Paint::solid(kCream),
      .labelFitWidth = claimW * kClaimLabelShare,
      .name = "dailyRewardClaim",
      .onRelease = [this](const eng::TouchEvent&) { claim(); },
  });
  const double scale = claimButton_->width() > 0 ? screenW * 0.3 / claimButton_->width() : 1;
  claimButton_->setScale(scale, scale);
  claimButton_->setPosition(240, 270);
  popup.insert(claimButton_);

  auto title = text(getTransaltedText("DailyRewardTitle"), "UnitedSansRgStencil", 25, kCream, 0,
                    screenW - 2 * kTitleInset);
  title->setPosition(240, 60);
  popup.insert(title);
  // The line under the title: its first line centred at y 80 (lower where the title's letters
  // reach further down), further lines below it, and the whole drawn smaller when it would
  // reach the day cards.
  auto line = text(getTransaltedText("DailyRewardText"), "UnitedItalicRgHv", 10, kCream, 300, 300);
  const double titleBottom = 60 + std::max(title->height() / 2, title->inkBounds().yMax);
  const double lineTop =
      std::max(80 - text(" ", "UnitedItalicRgHv", 10, kCream)->height() / 2, titleBottom + 1);
  line->setFitBox(300, cardsTop - kCardTextInset - lineTop);
  line->setAnchor(0.5, 0);
  line->setPosition(240, lineTop);
  popup.insert(line);
}

void DailyRewardPopup::show(int day) {
  shown_ = true;
  armed_ = true;
  ++showing_;
  highlighted_ = std::clamp(day, 1, DAILY_REWARD_GEM_DAY);
  if (!layers_.popup) return;
  if (!built_) build();

  for (std::size_t i = 0; i < cards_.size(); ++i) {
    const bool current = static_cast<int>(i) + 1 == highlighted_;
    cards_[i].normal->setVisible(!current);
    cards_[i].current->setVisible(current);
  }
  // A count left running by an earlier Claim would overwrite the balance shown now.
  app_.service<eng::Timers>().cancel(counting_);
  counting_ = 0;
  setCounter(eng::readCount(commonData().gameData, "coins"));

  layers_.popup->setVisible(true);
  layers_.popup->setAlpha(1);
  if (layers_.blocker) layers_.blocker->setAlpha(kBlockerAlpha);
}

void DailyRewardPopup::hide() {
  shown_ = false;
  armed_ = false;
  if (layers_.popup) layers_.popup->setAlpha(0);
  if (layers_.blocker) layers_.blocker->setAlpha(0);
}

void DailyRewardPopup::setCounter(double coins) {
  const std::string s = eng::numberText(coins);
  counter_->setText(s);
  counterShadow_->setText(s);
}

DailyRewardPopup& installDailyReward(eng::App& app, DailyRewardLayers layers) {
  auto& popup = app.service<DailyRewardPopup>();
  popup.attach(std::move(layers));
  popup.recordListener_ = commonData().recordReloaded.subscribe([&popup](const RecordReloaded& e) {
    if (e.point == RecordLoadPoint::GameRecordLoaded) popup.giveDailyReward();
  });
  return popup;
}

}  // namespace game
