// What guidance draws in the runner scene: the tip panel `notification` (dim, message pop-up,
// pictures, texts, the OK button `boosterButton`, the welcome dialog's link, logo and quit
// button), the two tapping hands and the ball-over marker. The world's part of a freeze and the
// run's pause come from the scene through GuidanceCalls.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/widget/button.h"
#include "runner/guidance.h"

namespace game {

class BoosterMsg;
class Hand;

// The scene's side of a freeze and of the run.
struct GuidanceCalls {
  std::function<void()> freezeWorld;
  std::function<void(double x, double y)> moveBall;
  std::function<void()> showPerfectRings;
  std::function<void()> hidePauseControls;
  std::function<void()> pauseGame;
  std::function<void()> resumeGame;
  std::function<void(const std::string& name)> logEvent;
  std::function<void()> pressOk;  // the OK button's handler (Guidance::pressOk)
};

class GuidanceScreen : public GuidanceView {
 public:
  // The panel is built at once, hidden; the hands are the scene's, placed here.
  GuidanceScreen(eng::App& app, double screenWidth, double screenHeight, double margin,
                 std::array<Hand*, 2> hands, GuidanceCalls calls);
  ~GuidanceScreen() override;

  // The panel, for the top of the scene's drawing order; the marker's layer, above the pads.
  const std::shared_ptr<eng::Group>& notification() const { return notification_; }
  const std::shared_ptr<eng::Group>& markerLayer() const { return markerLayer_; }
  // The panel shows, its dim taking every touch.
  bool isPanelShown() const;

  // ---- GuidanceView ----
  void resetPanel() override;
  void showPanel() override;
  void closePanel() override;
  void hidePanel() override;
  void hideWelcomeGroup() override;
  void setBody(const std::string& text) override;
  void showBody() override;
  void showHeader() override;
  void showPicture(TipPicture picture) override;
  void showOk(const std::string& label) override;
  void makeWelcome() override;
  void showWelcomeGroup() override;
  void showQuit() override;
  void startHand(Side side) override;
  void showHand(Side side) override;
  void hideHands() override;
  void playMarker(double scale, double x, double y) override;
  void hideMarker() override;
  void freezeWorld() override;
  void moveBall(double x, double y) override;
  void showPerfectRings() override;
  void hidePauseControls() override;
  void pauseGame() override;
  void resumeGame() override;
  void logEvent(const std::string& name) override;
  std::string translate(const std::string& key) override;

  // The welcome dialog's quit button: the leave-the-game alert; "YES" leaves the app.
  void pressQuit();
  // The terms link: the terms-of-use page in the system's browser.
  void pressTerms();

 private:
  eng::App& app_;
  double screenHeight_;
  std::array<Hand*, 2> hands_;
  GuidanceCalls calls_;
  std::unique_ptr<BoosterMsg> popup_;
  std::shared_ptr<eng::Group> notification_, welcomeGroup_, markerLayer_;
  std::array<std::shared_ptr<eng::Image>, 4> pictures_;
  std::shared_ptr<eng::Text> body_, header_;
  std::shared_ptr<eng::Button> ok_, quit_;
  std::shared_ptr<eng::Image> quitIcon_;
  std::shared_ptr<eng::Sprite> marker_;
};

}  // namespace game
