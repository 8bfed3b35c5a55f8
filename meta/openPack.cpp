/*
 * Builds and animates the pack-opening overlay, while opening_ decides what may happen. The
 * constructor loads effects and sounds that outlive a view, create() lays out a fresh view with
 * its parts hidden, and show() deals from its parameters once the Will phase is past. Taps on the
 * backs and on Claim ask opening_ first and animate only when it agrees. cards_ and
 * opening_.cards() are filled in the same order, so one zero-based index names a card in both.
 * Timers and transitions carry owner(), which ties them to this scene.
 */
#include "meta/openPack.h"

#include <any>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "actors/cardPack.h"
#include "core/collection.h"
#include "core/commonData.h"
#include "core/menu.h"
#include "engine/anim/timers.h"
#include "engine/anim/transitions.h"
#include "engine/app/app.h"
#include "engine/scene/scene_manager.h"
#include "meta/card_widgets.h"

namespace game {
namespace {

// A back is dealt 90 wide; faces and backs are squeezed to these widths while turned away.
constexpr double kBackWidth = 90;
constexpr double kDealtSqueeze = 0.001;
constexpr double kTurnedSqueeze = 0.01;
// A reveal: the back goes over 300 ms, then the face comes over 300 ms.
constexpr double kRevealHalfMs = 300;
// Claim: the cards leave over 1000 ms after 10 ms; the scene changes 1000 ms after the touch.
constexpr double kLeaveDelayMs = 10;
constexpr double kLeaveMs = 1000;
constexpr double kClaimToSceneMs = 1000;

// Text may arrive as std::string or as a C string; a null C string counts as absent, like a
// missing key.
std::optional<std::string> textParam(const eng::SceneParams& params, const std::string& key) {
  if (const auto* s = eng::sceneParam<std::string>(params, key)) return *s;
  if (const auto* c = eng::sceneParam<const char*>(params, key); c && *c) return std::string(*c);
  return std::nullopt;
}

// A card number given as any whole or real number.
std::optional<int> cardParam(const eng::SceneParams& params, const std::string& key) {
  // An int passes unchecked here because calcCard() ignores a number that names no card.
  if (const auto* i = eng::sceneParam<int>(params, key)) return *i;
  if (const auto* l = eng::sceneParam<std::int64_t>(params, key)) {
    // The range is tested on the wide value before narrowing, so a huge number cannot wrap round
    // into a valid card.
    if (*l >= 1 && *l <= CardCollection::cardCount) return static_cast<int>(*l);
    return std::nullopt;
  }
  if (const auto* d = eng::sceneParam<double>(params, key)) {
    // Converting a double that int cannot hold is undefined, so NaN, infinities and out-of-range
    // values stop here. The fraction is cut off: 7.9 gives card 7.
    if (std::isfinite(*d) && *d >= 1 && *d <= CardCollection::cardCount) {
      return static_cast<int>(*d);
    }
  }
  return std::nullopt;
}

// A reveal effect from its file, centred, invisible and quiet until a reveal starts it.
std::shared_ptr<eng::Emitter> loadEffect(const std::string& path) {
  auto effect = eng::Emitter::load(path);
  if (!effect) return nullptr;
  effect->setPosition(240, 160);
  effect->setVisible(false);
  effect->stop();
  return effect;
}

}  // namespace

OpenPackScene::OpenPackScene(eng::App& app)
    : app_(app), opening_(commonData().collection ? *commonData().collection : loadCollection()) {
  eng::Audio& audio = app_.service<eng::Audio>();
  normal_ = RevealEffect{loadEffect("images/album/RevealNomalCircle.json"),
                         loadEffect("images/album/RevealNomalSoft.json"),
                         audio.loadSound("sounds/CardFlipCommon.mp3")};
  gold_ = RevealEffect{loadEffect("images/album/RevealGoldCircle.json"),
                       loadEffect("images/album/RevealGoldSoft.json"),
                       audio.loadSound("sounds/CardFlipEpic.mp3")};
  packOpenSound_ = audio.loadSound("sounds/PackOpen.mp3");
}

OpenPackScene::~OpenPackScene() = default;

void OpenPackScene::create(const eng::SceneEvent&) {
  eng::Group& view = *this->view();
  cards_.clear();
  cardLayer_ = eng::Group::create();
  cardLayer_->setName("openPackCards");
  view.insert(cardLayer_);

  effectLayer_ = eng::Group::create();
  for (const RevealEffect* effect : {&normal_, &gold_}) {
    for (const auto& emitter : {effect->circle, effect->soft}) {
      if (!emitter) continue;
      // Quiet and out of sight until this opening's first reveal.
      emitter->stop();
      emitter->setVisible(false);
      effectLayer_->insert(emitter);
    }
  }
  // Later inserts draw on top: the bursts over the cards, the pack over both, Claim over
  // everything.
  view.insert(effectLayer_);

  pack_ = std::make_unique<CardPack>();
  pack_->group().setPosition(240, 160);
  pack_->group().setVisible(false);
  view.insert(pack_->groupPtr());

  claim_ = cardsButton("BlueSet/End/EGShareUp.png", "BlueSet/End/EGShareDown.png", "Claim", 64,
                       "claimButton", [this] { claimButtonListener(); });
  scaleToWidth(*claim_, app_.actualContentWidth() / 4);
  claim_->setPosition(240, 250);
  claim_->setAlpha(0);
  view.insert(claim_);
}

void OpenPackScene::show(const eng::SceneEvent& e) {
  if (e.phase == eng::ScenePhase::Will) {
    if (claim_) claim_->setAlpha(0);
    return;
  }
  if (!e.params.empty()) deal(e.params);
}

void OpenPackScene::hide(const eng::SceneEvent& e) {
  // The opening is left in the first phase, so a tap during the rest of the hide is already
  // refused by opening_.
  if (e.phase != eng::ScenePhase::Will) return;
  if (pack_) pack_->pause();
  // The cards not revealed yet are lost with the overlay.
  opening_.leave();
}

void OpenPackScene::deal(const eng::SceneParams& params) {
  const std::optional<std::string> type = textParam(params, "packType");
  if (!type || !cardLayer_) return;
  // No picture is touched until opening_ accepts the type, so a refused deal leaves the cards on
  // show as they were.
  if (!opening_.deal(*type, cardParam(params, "cardIdx"))) return;
  play(packOpenSound_);

  // A repeated deal replaces the pictures and their list together; a stale entry in cards_ would
  // shift the index of each card after it.
  cardLayer_->removeAll();
  cards_.clear();
  auto backdrop = eng::Rect::create(240, 170, 800, 600);
  backdrop->setFillColor(eng::Color::rgb255(0, 0, 0));
  backdrop->setAlpha(0.9);
  backdrop->setName("openPackBackdrop");
  // Returning true consumes touches that miss the cards, so they do not reach what lies beneath
  // the overlay.
  backdrop->setTouchHandler([](const eng::TouchEvent&) { return true; });
  cardLayer_->insert(backdrop);

  const auto& dealt = opening_.cards();
  const int n = static_cast<int>(dealt.size());
  for (int i = 1; i <= n; ++i) dealCard(i, n, dealt[static_cast<std::size_t>(i - 1)]);

  pack_->group().setVisible(true);
  pack_->init();
  pack_->open(*type);
  // By 4000 ms the last back is upright: in a pack of five the leftmost starts at 3050 ms and
  // needs 500.
  app_.service<eng::Timers>().performWithDelay(
      kPackAnimationMs, [this](const eng::TimerEvent&) { pack_->pause(); }, 1, owner());
}

void OpenPackScene::dealCard(int i, int n, const DealtCard& card) {
  const double x = dealtCardX(i, n);
  auto back = eng::Image::create(cardBackImage);
  // Scales follow from the back: one 180 by 260 gets 90 / 180 = 0.5 and stands 130 high, and a
  // face 520 high then gets 130 / 520 = 0.25. A back without a width keeps scale 1.
  const double backScale = back->width() > 0 ? kBackWidth / back->width() : 1;
  const double backH = back->height() * backScale;
  back->setPosition(x, kDealtCardY);
  back->setName("revealCard" + std::to_string(i));
  const int index = i - 1;
  // Each phase is consumed, but only the end of the touch reveals, so one tap asks once.
  back->setTouchHandler([this, index](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) revealCardListener(index);
    return true;
  });

  auto face = eng::Image::create(cardFaceImage(card.number));
  const double faceScale = face->height() > 0 ? backH / face->height() : backScale;
  face->setPosition(x, kDealtCardY);
  // Only the x scale is squeezed. The y scale keeps the full size, and revealCardListener() reads
  // it back as the target width.
  face->setScale(faceScale * kTurnedSqueeze, faceScale);
  face->setAlpha(0);

  std::shared_ptr<eng::Image> frame;
  // A type with no frame file gets a null frame, which the later loops skip.
  if (const std::string_view file = cardFrameImage(card.type); !file.empty()) {
    frame = eng::Image::create(std::string(file));
    frame->setPosition(x, kDealtCardY);
  }

  // Face, back, frame: the frame over the back, the face beneath both until its reveal.
  cardLayer_->insert(face);
  cardLayer_->insert(back);
  if (frame) cardLayer_->insert(frame);

  // The back (and its frame) turns upright at full width, the rightmost card first.
  auto& transitions = app_.service<eng::Transitions>();
  for (const auto& picture : {back, frame}) {
    if (!picture) continue;
    picture->setRotation(90);
    picture->setScale(backScale * kDealtSqueeze, backScale);
    transitions.to(picture, eng::TweenDef{.time = kFlipInMs,
                                          .delay = flipInDelay(i, n),
                                          .easing = eng::easing::inOutSine,
                                          .xScale = backScale,
                                          .rotation = 0,
                                          .owner = owner()});
  }
  cards_.push_back(CardView{back, face, frame});
}

void OpenPackScene::revealCardListener(int index) {
  if (!opening_.reveal(index)) return;
  const DealtCard& card = opening_.cards()[static_cast<std::size_t>(index)];
  const CardView& view = cards_[static_cast<std::size_t>(index)];

  const RevealEffect& effect = card.type == cardEpic ? gold_ : normal_;
  for (const auto& emitter : {effect.circle, effect.soft}) {
    if (!emitter) continue;
    // Epic cards share one pair of bursts and the other types another, so a quick second reveal
    // can move them away from the earlier card.
    emitter->setPosition(view.back->x(), view.back->y());
    emitter->setVisible(true);
    emitter->start();
  }
  play(effect.sound);

  auto& transitions = app_.service<eng::Transitions>();
  // A tap may land while the back is still turning in; without the cancel two transitions would
  // drive its x scale at once.
  transitions.cancelTarget(view.back.get());
  transitions.to(view.back, eng::TweenDef{.time = kRevealHalfMs,
                                          .xScale = view.back->yScale() * kTurnedSqueeze,
                                          .alpha = 0,
                                          .owner = owner()});
  // The delay equals the back's time, so the face starts to widen when the back is gone and stands
  // full 600 ms after the tap.
  transitions.to(view.face, eng::TweenDef{.time = kRevealHalfMs,
                                          .delay = kRevealHalfMs,
                                          .xScale = view.face->yScale(),
                                          .alpha = 1,
                                          .owner = owner()});
  // Claim appears on the last reveal itself, without waiting for that card's turn to finish.
  if (opening_.claimable()) claim_->setAlpha(1);
}

void OpenPackScene::claimButtonListener() {
  // claim() names a scene only once per deal, so repeated presses cannot start a second leave or
  // scene change.
  const std::optional<std::string> next = opening_.claim();
  if (!next) return;
  claim_->setAlpha(0);

  // Cards owned before the pack go off to the lower left, new ones fly up.
  auto& transitions = app_.service<eng::Transitions>();
  const auto& dealt = opening_.cards();
  for (std::size_t i = 0; i < cards_.size() && i < dealt.size(); ++i) {
    const bool owned = dealt[i].ownedAtDeal;
    for (const auto& picture : {std::static_pointer_cast<eng::DisplayObject>(cards_[i].face),
                                std::static_pointer_cast<eng::DisplayObject>(cards_[i].frame)}) {
      if (!picture) continue;
      // Both pictures are drawn at one scale once upright. A reveal still running goes on to
      // its end beside the leave, so a face turned just before Claim still fades in.
      const double shrunk = picture->yScale() * 0.01;
      eng::TweenDef leave{.time = kLeaveMs,
                          .delay = kLeaveDelayMs,
                          .easing = eng::easing::inOutSine,
                          .y = owned ? 300.0 : -200.0,
                          .xScale = shrunk,
                          .yScale = shrunk,
                          .owner = owner()};
      // New cards get no x target, so they rise straight up in their own column.
      if (owned) leave.x = -200;
      transitions.to(picture, std::move(leave));
    }
  }
  // The scene name is copied into the callback, since the local optional is gone when the timer
  // fires.
  app_.service<eng::Timers>().performWithDelay(
      kClaimToSceneMs,
      [this, next = *next](const eng::TimerEvent&) {
        app_.service<eng::SceneManager>().gotoScene(next, gameDataParams());
      },
      1, owner());
}

void OpenPackScene::play(const eng::Sound& sound) {
  if (const auto& playSound = commonData().playSound) playSound(sound, eng::PlayOptions{});
}

OpenPackScene* openPackScene(eng::App& app) {
  auto* scenes = app.findService<eng::SceneManager>();
  return scenes ? dynamic_cast<OpenPackScene*>(scenes->getScene("openPack")) : nullptr;
}

void registerOpenPackScene(eng::App& app) {
  // The factory keeps a reference to app, so app must outlive the registration.
  app.service<eng::SceneManager>().registerScene(
      "openPack", [&app] { return std::make_unique<OpenPackScene>(app); });
}

}  // namespace game
