/*
 * Builds the run's whole heads-up display once and then changes only the look of what is there:
 * alpha, text, tint, scale and position. Button presses go out through the optional callbacks in
 * HudActions. The floating scores are stepped by the repeat callback, and a generation number per
 * animation tells a timer whether it is still the current one. Two helpers, hudImage and
 * widthButton, also serve the guidance screen.
 */
#include "runner/hud.h"

#include <cmath>

#include "core/look.h"
#include "engine/util/number_text.h"
#include "runner/game_config.h"

namespace game {
namespace {

constexpr eng::Color kWhite = eng::Color::rgb255(255, 255, 255);
constexpr eng::Color kGreen = eng::Color::rgb255(0, 255, 0);
constexpr eng::Color kGrey = eng::Color::rgb255(102, 102, 102);
// Shared by the pads, their icons, rings and circles, which must stay concentric.
constexpr double kPadY = 250;
constexpr double kCountersY = 23;
constexpr double kLettersY = 50;
// A touch must begin in the top band of the screen to work the pause button.
constexpr double kPauseBandY = 40;
// Floating texts step every 30 ms, 15 times.
constexpr double kFloatStepMs = 30;
// Tied to the slope in floatLook: its alpha reaches 0 exactly at step 15, after 450 ms. With fewer
// steps the text would stop while still partly visible.
constexpr int kFloatSteps = 15;

std::shared_ptr<eng::Text> textAt(const std::string& text, const std::string& font, double size,
                                  eng::Color color, double x, double y) {
  auto t =
      eng::Text::create(eng::TextDef{.text = text, .font = font, .size = size, .color = color});
  t->setPosition(x, y);
  return t;
}

// A button drawn `width` units wide, its height kept in the up image's proportions.
std::shared_ptr<eng::Button> buttonAt(const std::string& up, const std::string& down, double width,
                                      double x, double y, const std::string& name,
                                      std::function<void(const eng::TouchEvent&)> onRelease) {
  eng::ButtonDef def = widthButton(up, down, width);
  def.name = name;
  def.onRelease = std::move(onRelease);
  auto button = eng::Button::create(std::move(def));
  button->setPosition(x, y);
  return button;
}

// A button at a scale of its images' natural size.
std::shared_ptr<eng::Button> scaledButtonAt(const std::string& up, const std::string& down,
                                            double scale, double x, double y,
                                            const std::string& name,
                                            std::function<void(const eng::TouchEvent&)> onRelease) {
  // Loaded just to read the natural size: an up image of 300 by 100 at scale 0.4 gives a button of
  // 120 by 40. The down image gets no say in the size.
  auto probe = eng::Image::create(up);
  auto button = eng::Button::create(eng::ButtonDef{.defaultFile = up,
                                                   .overFile = down,
                                                   .width = probe->width() * scale,
                                                   .height = probe->height() * scale,
                                                   .name = name,
                                                   .onRelease = std::move(onRelease)});
  button->setPosition(x, y);
  return button;
}

// Takes width() as the size before scaling, so 200 at scale 0.5 is 100 drawn. The absolute value
// keeps the size positive for a mirrored object, whose scale is negative.
double drawnWidth(const eng::DisplayObject& o) {
  return o.width() * std::abs(o.xScale());
}
double drawnHeight(const eng::DisplayObject& o) {
  return o.height() * std::abs(o.yScale());
}

}  // namespace

std::shared_ptr<eng::Image> hudImage(const std::string& file, double scale, double x, double y) {
  auto image = eng::Image::create(file);
  image->setScale(scale, scale);
  image->setPosition(x, y);
  return image;
}

// An up image of 400 by 100 asked for at width 96 gets a height of 24. If the image has no width
// the button becomes a square, which avoids a division by zero.
eng::ButtonDef widthButton(const std::string& up, const std::string& down, double width) {
  auto probe = eng::Image::create(up);
  const double height = probe->width() > 0 ? width * probe->height() / probe->width() : width;
  return eng::ButtonDef{.defaultFile = up, .overFile = down, .width = width, .height = height};
}

// Lays the units out as a chain, each starting at the previous one's right edge minus an overlap
// that shrinks to 0 in the middle and grows again. With all widths 20 the left edges are 166, 183,
// 201, 220, 240, 259, 277 and 294. The last width is not needed.
std::array<double, 8> spreeUnitLefts(const std::array<double, 8>& widths) {
  static constexpr std::array<double, 7> kOverlap = {3, 2, 1, 0, 1, 2, 3};
  std::array<double, 8> lefts{};
  lefts[0] = 166;
  for (std::size_t i = 1; i < lefts.size(); ++i) {
    lefts[i] = lefts[i - 1] + widths[i - 1] - kOverlap[i - 1];
  }
  return lefts;
}

// Describes both texts of a float at one step. Step 0 gives alpha 1.5, rise 0, copy alpha 1 and
// copy scale 1; step 10 gives 0.5, 20, 0 and 2. The values are not clamped: the plain text's alpha
// stays at 1 or more up to step 5, which delays its fading, and the copy's is negative after step
// 10.
FloatLook floatLook(int step) {
  const double alpha = 1.5 - 0.1 * step;
  return FloatLook{
      .alpha = alpha, .rise = 2.0 * step, .copyAlpha = alpha - 0.5, .copyScale = 1 + 0.1 * step};
}

// With 5 coins in the run the record is followed by three spaces and "+5"; with none, or a
// negative count, the record stands alone.
std::string coinsText(double recordCoins, int runCoins) {
  std::string text = eng::numberText(recordCoins);
  if (runCoins > 0) text += "   +" + eng::numberText(runCoins);
  return text;
}

// Every display object is made here, so the other methods use the pointers without null checks.
// Button handlers and timer callbacks capture this, so the Hud must stay at one address and
// outlive them.
Hud::Hud(const HudScreen& screen, HudActions actions)
    : screen_(screen), actions_(std::move(actions)) {
  buildScoreboard();
  buildCounters();
  buildPads();
  buildAnimations();
  buildButtons();
}

void Hud::buildScoreboard() {
  scoreBg = hudImage("images/Scoreboard/ScoreBG.png", 0.5, 255, 0);
  // Its top edge stands 3 units above the real screen's top.
  const double centreY = screen_.top - 3 + drawnHeight(*scoreBg) / 2;
  scoreBg->setY(centreY);
  scoreBg->setName("gameScoreBoard");
  points = textAt("0", "UnitedSansRgHv", 18, kWhite, 240, centreY - 8);
  points->setName("gamePoints");

  std::array<double, 8> widths{};
  // The units get x 0 for now: every position depends on the widths before it, so all eight are
  // loaded and measured first.
  for (int n = 1; n <= 8; ++n) {
    auto unit =
        hudImage("images/Scoreboard/SreeUnit" + std::to_string(n) + ".png", 0.5, 0, centreY + 18);
    widths[n - 1] = drawnWidth(*unit);
    unit->setAlpha(0);
    spreeUnits[n - 1] = unit;
  }
  const auto lefts = spreeUnitLefts(widths);
  // Turns a left edge into the centre the image is placed by: left 166 with width 20 gives x 176.
  for (int i = 0; i < 8; ++i) spreeUnits[i]->setX(lefts[i] + widths[i] / 2);
  fullSpree = hudImage("images/Scoreboard/SpreeUnitsFull.png", 0.5, 238, centreY + 18);
  fullSpree->setAlpha(0);

  multiplier = textAt("x1", "UnitedItalicRgHv", 22, kGold, 255 + 100, centreY + 8);
  multiplier->setName("gameMultiplier");
  // Lies exactly over the gold multiplier and stays hidden until a perfect kick makes it swell and
  // fade in floatKickPoints.
  nextMultiplier = textAt("x1", "UnitedItalicRgHv", 22, kWhite, 255 + 100, centreY + 8);
  nextMultiplier->setAlpha(0);

  // Plain text and growing copy alternate: entries 0 and 1 are the kick's pair, 2 and 3 the
  // pass's.
  const std::array<eng::Color, 4> colours = {kWhite, kGreen, kWhite, kGreen};
  for (std::size_t i = 0; i < floatingPoints.size(); ++i) {
    floatingPoints[i] = textAt("+0", "UnitedSansRgStencil", 22, colours[i], 0, 0);
    floatingPoints[i]->setAlpha(0);
  }
  floatingPoints[0]->setName("gameKickPoints");
  floatingPoints[2]->setName("gamePassPoints");
  // The pairs share the objects in floatingPoints, so hiding through the array also hides what a
  // running float is stepping.
  kickPair_.plain = floatingPoints[0];
  kickPair_.copy = floatingPoints[1];
  passPair_.plain = floatingPoints[2];
  passPair_.copy = floatingPoints[3];
}

void Hud::buildCounters() {
  const double m = screen_.margin;
  coinIcon = hudImage("Coin/Coin.png", 0.25, pinLeft(20, m), kCountersY);
  coinIcon->setName("gameCoinIcon");
  // Gold over a darker copy 2 units lower, left aligned in a box of 120 centred at x 100.
  const auto counter = [&](eng::Color colour, double y) {
    auto t = eng::Text::create(eng::TextDef{.text = "0",
                                            .font = "UnitedSansRgHv",
                                            .size = 20,
                                            .wrapWidth = 120,
                                            .align = eng::TextAlign::Left,
                                            .color = colour});
    t->setPosition(pinLeft(100, m), y);
    return t;
  };
  coinsShadow = counter(kGoldShadow, kCountersY + 2);
  coins = counter(kGold, kCountersY);
  coins->setName("gameCoins");

  // For Z this is the centre; after each letter it becomes the next one's left edge, which is why
  // half a width is added first. With the icon at 20 and letters 20 wide, the centres are 20, 42,
  // 64 and 86.
  double x = coinIcon->x();
  const std::array<const char*, 4> names = {"Z", "U", "N", "O"};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    auto letter = hudImage(std::string("images/album/") + names[i] + ".png", 0.2, 0, kLettersY);
    const double w = drawnWidth(*letter);
    // Z stands at the coin icon's x; each next one 2 units right of the previous right edge.
    if (i > 0) x += w / 2;
    letter->setX(x);
    x += w / 2 + 2;
    letter->setName(std::string("gameLetter") + names[i]);
    letters[i] = letter;
  }
}

void Hud::buildPads() {
  const double m = screen_.margin;
  leftPad = hudImage("images/Touchpad.png", 0.8, pinLeft(60, m), kPadY);
  // Taking x from the pad keeps the icon on it whatever the margin; the rings and circles below do
  // the same.
  leftIcon = hudImage("images/HighKick.png", 0.4, leftPad->x(), kPadY);
  rightPad = hudImage("images/Touchpad.png", 0.8, pinRight(420, m), kPadY);
  rightIcon = hudImage("images/LowKick.png", 0.4, rightPad->x(), kPadY);
  leftPad->setName("gameLeftPad");
  rightPad->setName("gameRightPad");
  // One drawn pad width to the left of the right pad, less 10: a right pad at 420 drawn 80 wide
  // puts the fire pad at 350.
  const double fireX = rightPad->x() - drawnWidth(*rightPad) + 10;
  firePad = hudImage("images/TouchpadBooster.png", 0.8, fireX, kPadY);
  fireIcon = hudImage("images/KickBooster.png", 0.8, fireX, kPadY);
  firePad->setName("gameFirePad");

  const std::array<std::shared_ptr<eng::Image>, 2> pads = {leftPad, rightPad};
  for (std::size_t i = 0; i < pads.size(); ++i) {
    padRings[i] = hudImage("images/TouchpadTimer.png", 0.6, pads[i]->x(), kPadY);
    // At scale 1 the circle is as high as the drawn pad, so the circle scales set later read as
    // fractions of the pad.
    padCircles[i] = eng::Circle::create(pads[i]->x(), kPadY, drawnHeight(*pads[i]) / 2);
  }
  middleRing = hudImage("images/TouchpadTimer.png", 1, BALL_X, kPadY);
  middleRing->setName("gameMiddleRing");
  padRings[0]->setName("gameLeftRing");
  padRings[1]->setName("gameRightRing");
  // Only the fire pad is hidden at build time; the rings and circles are put away by
  // hideRunStartHud.
  hideFirePad();
}

void Hud::buildAnimations() {
  // The sprites start playing here and are never paused in this class, so showing one later takes
  // no more than its alpha.
  const auto loop = [](const std::string& file, int w, int h, int frames, double x, double y) {
    auto sprite = eng::Sprite::create(
        eng::ImageSheet::load(file, w, h, frames),
        {eng::SpriteSequence{
            .name = "loop", .start = 1, .count = frames, .time = 600, .loopCount = 0}});
    sprite->setScale(0.45, 0.45);
    sprite->setPosition(x, y);
    sprite->play();
    return sprite;
  };
  kickToStart = loop("images/KickToStartAnimation.png", 121, 187, 13, BALL_X, 235);
  kickToStart->setName("gameKickToStart");
  // The x of 0 is replaced by showArrow before the arrow is seen.
  obstacleArrow = loop("images/ObstacleArrow.png", 95, 155, 34, 0, 235);
  obstacleArrow->setAlpha(0);
  obstacleArrow->setName("gameObstacleArrow");

  challengeBanner = eng::Group::create();
  challengeBanner->insert(hudImage("images/ChallengeMsg.png", 0.5, 240, 300));
  challengeText = eng::Text::create(
      eng::TextDef{.text = "", .font = "Helvetica", .size = 15, .wrapWidth = 300, .color = kWhite});
  challengeText->setPosition(240, 310);
  challengeText->setName("gameChallengeText");
  challengeBanner->insert(challengeText);
  challengeBanner->setAlpha(0);
  challengeBanner->setName("gameChallengeBanner");
}

void Hud::buildButtons() {
  const double m = screen_.margin;
  const double width = screen_.width * 0.07;
  // The event is handed on because pressPause decides by where the touch began.
  pauseButton =
      buttonAt("images/PauseBtn.png", "images/PauseBtnDown.png", width, pinRight(457, m),
               kCountersY, "gamePause", [this](const eng::TouchEvent& e) { pressPause(e); });
  // The mute button shows sounds on; pressing it turns them off and shows the unmute button.
  muteButton =
      buttonAt("ExtrasMenu/UnMute.png", "ExtrasMenu/UnMuteDown.png", width, pinRight(420, m),
               kCountersY, "gameMute", [this](const eng::TouchEvent&) { pressMute(true); });
  // Stands in the same spot as the mute button, so the two must never show together; showPause and
  // pressMute set them as opposites.
  unmuteButton =
      buttonAt("ExtrasMenu/Mute.png", "ExtrasMenu/MuteDown.png", width, pinRight(420, m),
               kCountersY, "gameUnmute", [this](const eng::TouchEvent&) { pressMute(false); });

  // No dimming: the stopped world stays in sight around the picture.
  pauseScreen = eng::Group::create();
  pauseScreen->setName("gamePauseScreen");
  pauseScreen->insert(hudImage("images/Paused.png", 0.4, 240, 160));
  pauseScreen->insert(scaledButtonAt("images/PauseScreen/PauseExitUP.png",
                                     "images/PauseScreen/PauseExitDown.png", 0.4, 165, 200,
                                     "gamePauseExit", [this](const eng::TouchEvent&) {
                                       if (actions_.goBack) actions_.goBack();
                                     }));
  // Resume calls the same pauseGame action as the pause button, passing the event but no flag, so
  // the action has to know by itself whether the run is stopped.
  pauseScreen->insert(scaledButtonAt("images/PauseScreen/PauseResumeUp.png",
                                     "images/PauseScreen/PauseResumeDown.png", 0.4, 315, 200,
                                     "gamePauseResume", [this](const eng::TouchEvent& e) {
                                       if (actions_.pauseGame) actions_.pauseGame(e);
                                     }));
  pauseButton->setAlpha(0);
  muteButton->setAlpha(0);
  unmuteButton->setAlpha(0);
  pauseScreen->setAlpha(0);
}

// Marks the whole word as not collected; colourLetter undoes it letter by letter.
void Hud::greyLetters() {
  for (auto& letter : letters) letter->setTint(kGrey);
}

void Hud::hideFirePad() {
  firePad->setAlpha(0);
  fireIcon->setAlpha(0);
}

// A timer that captured generation 4 finds 5 at its next tick and does nothing. Without the new
// numbers it would write its own alpha again over the zeros set here.
void Hud::hideFloatingScores() {
  // Floats still stepping from the run before stop here.
  ++kickPair_.generation;
  ++passPair_.generation;
  ++nextGeneration_;
  for (auto& text : floatingPoints) text->setAlpha(0);
  nextMultiplier->setAlpha(0);
}

// Touches the rings and circles but not the pads under them, and leaves the pause button alone.
void Hud::hideRunStartHud() {
  obstacleArrow->setAlpha(0);
  muteButton->setAlpha(0);
  unmuteButton->setAlpha(0);
  fullSpree->setAlpha(0);
  for (auto& ring : padRings) ring->setAlpha(0);
  for (auto& circle : padCircles) circle->setAlpha(0);
  middleRing->setAlpha(0);
}

void Hud::hidePauseScreen() {
  pauseScreen->setAlpha(0);
}

// Not the full reverse of hideScoreboard: the spree units, the full spree picture and the next
// multiplier stay hidden until something else shows them.
void Hud::showScoreboard() {
  scoreBg->setAlpha(1);
  points->setAlpha(1);
  multiplier->setAlpha(1);
}

void Hud::hideScoreboard() {
  scoreBg->setAlpha(0);
  points->setAlpha(0);
  multiplier->setAlpha(0);
  nextMultiplier->setAlpha(0);
  fullSpree->setAlpha(0);
  for (auto& unit : spreeUnits) unit->setAlpha(0);
}

void Hud::showPoints(double value) {
  points->setText(eng::wholeNumberText(value));
}

// Resets the look for a run waiting for its first kick. The next multiplier gets its text but
// keeps its alpha, and the coin texts keep their amounts.
void Hud::showHeldRun() {
  for (auto& unit : spreeUnits) unit->setAlpha(0);
  multiplier->setText("x1");
  nextMultiplier->setText("x1");
  multiplier->setAlpha(1);
  pauseButton->setAlpha(0);
  coins->setAlpha(1);
  coinsShadow->setAlpha(1);
  coinIcon->setAlpha(1);
  kickToStart->setAlpha(1);
}

// Both texts must change together, or the shadow would show another number than the gold one above
// it.
void Hud::setCoins(const std::string& text) {
  coins->setText(text);
  coinsShadow->setText(text);
}

// Muted shows the unmute button, otherwise the mute button; the caller passes the present state,
// since the Hud keeps no copy of it.
void Hud::showPause(bool isMute) {
  muteButton->setAlpha(isMute ? 0 : 1);
  unmuteButton->setAlpha(isMute ? 1 : 0);
  pauseButton->setAlpha(1);
  pauseScreen->setAlpha(1);
}

// Removes the buttons as well as the picture, where hidePauseScreen takes away the picture alone.
void Hud::hidePauseControls() {
  pauseScreen->setAlpha(0);
  pauseButton->setAlpha(0);
  muteButton->setAlpha(0);
  unmuteButton->setAlpha(0);
}

void Hud::showPauseButton() {
  pauseButton->setAlpha(1);
}

void Hud::hidePauseButton() {
  pauseButton->setAlpha(0);
}

void Hud::hideKickToStart() {
  kickToStart->setAlpha(0);
}

void Hud::showPerfectRings(bool left, bool right) {
  // The look of a ring as the ball passes y 170, the moment a swing should start.
  constexpr double kBestRingScale = 0.17333333333333334;
  constexpr double kBestCircleScale = 0.83;
  const std::array<bool, 2> shown = {left, right};
  // Both sides get the colour and size even if only one is shown; alpha alone decides which is
  // seen.
  for (std::size_t i = 0; i < padRings.size(); ++i) {
    const double alpha = shown[i] ? 1 : 0;
    padRings[i]->setTint(kGreen);
    padRings[i]->setScale(kBestRingScale, kBestRingScale);
    padRings[i]->setAlpha(alpha);
    padCircles[i]->setFillColor(kGreen);
    padCircles[i]->setScale(kBestCircleScale, kBestCircleScale);
    padCircles[i]->setAlpha(alpha);
  }
}

// Writes every property of both sides at each call, so nothing is left over from showPerfectRings
// or an earlier call. A side that is not wanted gets alpha 0 whatever alpha was passed.
void Hud::sideRings(eng::Color color, double ringScale, double alpha, double circleScale, bool left,
                    bool right) {
  const std::array<bool, 2> shown = {left, right};
  for (std::size_t i = 0; i < padRings.size(); ++i) {
    padRings[i]->setTint(color);
    padRings[i]->setScale(ringScale, ringScale);
    padRings[i]->setAlpha(shown[i] ? alpha : 0);
    padCircles[i]->setFillColor(color);
    padCircles[i]->setScale(circleScale, circleScale);
    padCircles[i]->setAlpha(shown[i] ? alpha : 0);
  }
}

// Moves the ring along y only; its x stays at BALL_X, where it was built.
void Hud::middleRingAt(double y, eng::Color color, double scale, double alpha) {
  middleRing->setY(y);
  middleRing->setTint(color);
  middleRing->setScale(scale, scale);
  middleRing->setAlpha(alpha);
}

void Hud::hideMiddleRing() {
  middleRing->setAlpha(0);
}

// Puts a default colour and an empty filter in place of any tint or effect on the two pads. The
// icons and the fire pad are not touched.
void Hud::plainPads() {
  for (const auto& pad : {leftPad, rightPad}) {
    pad->setAlpha(1);
    pad->setTint(eng::Color{});
    pad->setFilter({});
  }
}

// Step 0 is drawn at once, so the score appears before the first tick, and without a repeat
// callback it simply stays in that look. The copy is placed here once, because stepFloat moves
// only the plain text. The timer keeps a reference to the pair, so the pair must be a member and
// not a local.
void Hud::startFloat(FloatPair& pair, const std::string& text, double x, double y) {
  pair.plain->setText(text);
  pair.copy->setText(text);
  pair.x = x;
  pair.y = y;
  pair.copy->setPosition(x, y);
  stepFloat(pair, 0);
  // Only the newest float of a pair steps it: an older timer left running does nothing.
  const int generation = ++pair.generation;
  if (!actions_.repeat) return;
  // Shared on purpose: a std::function may be copied, and every copy must advance the same count.
  // It is raised before use, so the 15 ticks draw steps 1 to 15.
  auto step = std::make_shared<int>(0);
  actions_.repeat(kFloatStepMs, kFloatSteps, [this, &pair, generation, step] {
    if (generation == pair.generation) stepFloat(pair, ++*step);
  });
}

// y grows downwards, so subtracting the rise lifts the text: from y 200 it stands at 190 in step
// 5. The copy stays where it is, growing and fading.
void Hud::stepFloat(FloatPair& pair, int step) {
  const FloatLook look = floatLook(step);
  pair.plain->setPosition(pair.x, pair.y - look.rise);
  pair.plain->setAlpha(look.alpha);
  pair.copy->setAlpha(look.copyAlpha);
  pair.copy->setScale(look.copyScale, look.copyScale);
}

// Uses only the copy's half of the look: the multiplier grows and fades in place and is gone by
// step 10.
void Hud::stepNext(int step) {
  const FloatLook look = floatLook(step);
  nextMultiplier->setAlpha(look.copyAlpha);
  nextMultiplier->setScale(look.copyScale, look.copyScale);
}

// Without a colour the copy keeps the one from the last kick that gave one. The next multiplier's
// text is replaced on every kick but animated only on a perfect one; an ordinary kick does not
// stop a fade already running.
void Hud::floatKickPoints(const std::string& text, std::optional<eng::Color> color, double x,
                          double y, const std::string& next, bool perfect) {
  if (color) kickPair_.copy->setColor(*color);
  startFloat(kickPair_, text, x, y);
  nextMultiplier->setText(next);
  if (!perfect) return;
  stepNext(0);
  // Counted apart from the kick pair, since the multiplier's fade can outlast the float it started
  // with when an ordinary kick follows.
  const int generation = ++nextGeneration_;
  if (!actions_.repeat) return;
  auto step = std::make_shared<int>(0);
  actions_.repeat(kFloatStepMs, kFloatSteps, [this, generation, step] {
    if (generation == nextGeneration_) stepNext(++*step);
  });
}

// Has its own pair, so a pass score and a kick score can float at the same time.
void Hud::floatPassPoints(const std::string& text, double x, double y) {
  startFloat(passPair_, text, x, y);
}

void Hud::showArrow(double x) {
  obstacleArrow->setX(x);
  obstacleArrow->setAlpha(1);
}

void Hud::hideArrow() {
  obstacleArrow->setAlpha(0);
}

void Hud::showChallenge(const std::string& text) {
  challengeText->setText(text);
  challengeBanner->setAlpha(1);
}

void Hud::hideChallenge() {
  challengeBanner->setAlpha(0);
}

void Hud::showFirePad() {
  firePad->setAlpha(1);
  fireIcon->setAlpha(1);
}

// The alpha is the only record of whether the pad is on, so show and hide it through showFirePad
// and hideFirePad, which keep the icon in step.
bool Hud::isFirePadShown() const {
  return firePad->alpha() > 0;
}

// Tests the pad's drawn box, not a circle, with the edges outside: a pad at x 350 drawn 80 wide
// takes x above 310 and below 390. It does not ask whether the pad is shown; isFirePadShown tells
// that.
bool Hud::isInsideFirePad(double x, double y) const {
  return std::abs(x - firePad->x()) < drawnWidth(*firePad) / 2 &&
         std::abs(y - firePad->y()) < drawnHeight(*firePad) / 2;
}

void Hud::colourLetter(char letter) {
  // The order must match the names in buildCounters, as the index picks the image. Any other
  // character, lower case included, changes nothing.
  static constexpr std::array<char, 4> kLetters = {'Z', 'U', 'N', 'O'};
  for (std::size_t i = 0; i < kLetters.size(); ++i) {
    if (kLetters[i] != letter) continue;
    letters[i]->setTint(eng::Color{});
    letters[i]->setFilter({});
  }
}

// Judges by the y where the touch began, not where it ended: a start at 39 clicks and pauses, a
// start at 40 only ends the swing.
void Hud::pressPause(const eng::TouchEvent& e) {
  if (e.yStart < kPauseBandY) {
    if (actions_.click) actions_.click();
    if (actions_.pauseGame) actions_.pauseGame(e);
    return;
  }
  // A finger that went down lower (a kick touch) and slid onto the button: its end never
  // reaches the touch handler, so the swing and the fingers are let go here.
  if (actions_.endSwing) actions_.endSwing();
}

// Swaps the two buttons even when no setMute callback is given, so the display follows the press
// and not an answer from the sound side.
void Hud::pressMute(bool mute) {
  if (actions_.setMute) actions_.setMute(mute);
  muteButton->setAlpha(mute ? 0 : 1);
  unmuteButton->setAlpha(mute ? 1 : 0);
}

}  // namespace game
