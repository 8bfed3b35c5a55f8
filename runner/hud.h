// What the runner shows over the world: the scoreboard (points, spree units, multiplier), the
// coin counter, the letters, the touch pads with their timing rings, the kick-to-start hint, the
// obstacle arrow, the challenge banner, the pause and mute buttons and the pause screen. Every
// element is made once with the scene; runs only show, hide and set them. The scene puts each
// element into its place in the drawing order.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/display/touch_event.h"
#include "engine/widget/button.h"
#include "runner/run_context.h"

namespace game {

// Controls pinned to a screen edge are laid out in the 480-unit area and shifted outwards by
// the letterbox margin (half of the actual width less 480).
inline double pinLeft(double x, double margin) {
  return x - margin;
}
inline double pinRight(double x, double margin) {
  return x + margin;
}

// An image at a scale, centred at (x, y): the runner's overlays are made of these.
std::shared_ptr<eng::Image> hudImage(const std::string& file, double scale, double x, double y);
// A button drawn `width` units wide, its height kept in its up image's proportions.
eng::ButtonDef widthButton(const std::string& up, const std::string& down, double width);

// The left edges of the eight spree units: unit 1 at x 166, each next one at the previous
// one's left edge plus its drawn width less 3, 2, 1, 0, 1, 2, 3 units.
std::array<double, 8> spreeUnitLefts(const std::array<double, 8>& widths);

// The coin counter's text: the record's coins, then "   +" and the run's coins when it won any.
std::string coinsText(double recordCoins, int runCoins);

// What the HUD's buttons ask of the run, and the timer its floating texts step on.
struct HudActions {
  std::function<void()> click;                            // the hub's button sound
  std::function<void(const eng::TouchEvent&)> pauseGame;  // the hub's pauseGame
  std::function<void()> endSwing;                         // swing ended, fingers forgotten
  std::function<void()> goBack;                           // the pause screen's exit
  std::function<void(bool mute)> setMute;                 // the hub's sound switch
  Repeating repeat;                                       // a timer repeated n times
};

// One step k (0 to 15) of a floating "+" pair: both fade from 1.5 by 0.1 a step, the plain
// text rises 2 units a step, the copy stands 0.5 less opaque and grows by 0.1 in scale.
struct FloatLook {
  double alpha = 0, rise = 0, copyAlpha = 0, copyScale = 1;
};
FloatLook floatLook(int step);

// The screen the HUD is laid out on.
struct HudScreen {
  double width = 480;  // actual content width
  double margin = 0;   // (width - 480) / 2
  double top = 0;      // content y of the screen's top edge (<= 0)
};

class Hud {
 public:
  Hud(const HudScreen& screen, HudActions actions);

  // ---- States ----
  // The run start: scoreboard with "0", spree cleared, "x1", floating points hidden, letters
  // grey, fire pad, rings and arrow hidden, kick-to-start shown, the pause controls hidden.
  void greyLetters();
  void hideFirePad();
  void hideFloatingScores();
  // The arrow, the mute buttons, the full spree bar and the five timing rings.
  void hideRunStartHud();
  void hidePauseScreen();
  void showScoreboard();
  void hideScoreboard();
  // The points text: the run's points to the nearest whole number, no commas.
  void showPoints(double points);
  // Spree units cleared, "x1" on both multiplier texts, the coin counter and icon and the
  // kick-to-start hint shown, the pause button hidden.
  void showHeldRun();
  void setCoins(const std::string& text);
  // Pause: the pause button, the pause screen and the mute or the unmute button.
  void showPause(bool isMute);
  // The countdown: the pause screen, the pause button and the mute buttons hidden.
  void hidePauseControls();
  void showPauseButton();
  void hidePauseButton();
  // The first kick: the hint goes, the pause button comes.
  void hideKickToStart();
  // The frozen ball's timing aid: the pad rings green at their best, on the sides shown.
  void showPerfectRings(bool left, bool right);
  // The pad rings following the falling ball: ring and circle of each side in the colour, the
  // rings at ringScale and alpha, the circles at circleScale and the ring's alpha; a side not
  // shown is hidden.
  void sideRings(eng::Color color, double ringScale, double alpha, double circleScale, bool left,
                 bool right);
  // The middle ring at the ball's y, and hidden.
  void middleRingAt(double y, eng::Color color, double scale, double alpha);
  void hideMiddleRing();
  // Both pads at full alpha, white, unfiltered.
  void plainPads();

  // ---- Floating texts ----
  // A kick's points at (x, y): the white text and its copy in `color` (kept as it was when
  // empty). The next multiplier takes `next` and, after a perfect kick, grows and fades with
  // the copy.
  void floatKickPoints(const std::string& text, std::optional<eng::Color> color, double x, double y,
                       const std::string& next, bool perfect);
  // A passed obstacle's points at (x, y), white over green.
  void floatPassPoints(const std::string& text, double x, double y);

  // ---- Arrow, banner, fire pad, letters ----
  void showArrow(double x);
  void hideArrow();
  // The challenge banner with its text, and hidden.
  void showChallenge(const std::string& text);
  void hideChallenge();
  void showFirePad();
  bool isFirePadShown() const;
  // Strictly inside the fire pad's drawn bounds.
  bool isInsideFirePad(double x, double y) const;
  // A collected letter ('Z', 'U', 'N' or 'O') in full colour.
  void colourLetter(char letter);

  // ---- Button handlers (public for the tests; the buttons call them on an ended touch) ----
  // A touch that began at y below 40 pauses (or resumes); one that slid on from below only
  // ends the swing.
  void pressPause(const eng::TouchEvent& e);
  void pressMute(bool mute);

  // ---- Elements, for the scene's drawing order and the other runner files ----
  std::shared_ptr<eng::Image> scoreBg;
  std::shared_ptr<eng::Text> points;
  std::array<std::shared_ptr<eng::Image>, 8> spreeUnits;
  std::shared_ptr<eng::Image> fullSpree;
  std::shared_ptr<eng::Text> multiplier, nextMultiplier;
  // Kick points white and rating-coloured; obstacle points white and green.
  std::array<std::shared_ptr<eng::Text>, 4> floatingPoints;
  std::shared_ptr<eng::Image> coinIcon;
  std::shared_ptr<eng::Text> coinsShadow, coins;
  std::array<std::shared_ptr<eng::Image>, 4> letters;
  std::shared_ptr<eng::Image> leftPad, rightPad, firePad;
  std::shared_ptr<eng::Image> leftIcon, rightIcon, fireIcon;
  // Ring images and filled circles of the left and right pads, and the middle ring.
  std::array<std::shared_ptr<eng::Image>, 2> padRings;
  std::array<std::shared_ptr<eng::Circle>, 2> padCircles;
  std::shared_ptr<eng::Image> middleRing;
  std::shared_ptr<eng::Sprite> kickToStart, obstacleArrow;
  std::shared_ptr<eng::Group> challengeBanner;
  std::shared_ptr<eng::Text> challengeText;
  std::shared_ptr<eng::Button> pauseButton, muteButton, unmuteButton;
  std::shared_ptr<eng::Group> pauseScreen;

 private:
  void buildScoreboard();
  void buildCounters();
  void buildPads();
  void buildAnimations();
  void buildButtons();
  // The pair's texts placed at step k, while the pair's newest float is `generation`.
  struct FloatPair {
    std::shared_ptr<eng::Text> plain, copy;
    double x = 0, y = 0;
    int generation = 0;
  };
  void startFloat(FloatPair& pair, const std::string& text, double x, double y);
  void stepFloat(FloatPair& pair, int step);
  void stepNext(int step);

  HudScreen screen_;
  HudActions actions_;
  FloatPair kickPair_, passPair_;
  int nextGeneration_ = 0;
};

}  // namespace game
