// What the runner shows over the world: the scoreboard (points, spree units, multiplier), the
// coin counter, the letters, the touch pads with their timing rings, the kick-to-start hint, the
// obstacle arrow, the challenge banner, the pause and mute buttons and the pause screen. Every
// element is made once with the scene; runs only show, hide and set them. The scene puts each
// element into its place in the drawing order.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/display/touch_event.h"
#include "engine/widget/button.h"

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

// What the HUD's buttons ask of the run.
struct HudActions {
  std::function<void()> click;                            // the hub's button sound
  std::function<void(const eng::TouchEvent&)> pauseGame;  // the hub's pauseGame
  std::function<void()> endSwing;                         // swing ended, fingers forgotten
  std::function<void()> goBack;                           // the pause screen's exit
  std::function<void(bool mute)> setMute;                 // the hub's sound switch
};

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

  HudScreen screen_;
  HudActions actions_;
};

}  // namespace game
