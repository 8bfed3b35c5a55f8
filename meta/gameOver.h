// The game-over overlay, scene "gameOver": shown by the runner above itself when a run has ended,
// with {"results": GameStats, "run": std::uint64_t}. It settles the run (meta/settlement.h) and
// shows one of three panels: the victory panel after each of the first two games, the level-up
// panel when the run raised the player level, else the result panel with its three boxes
// (score, challenges, daily leaders), the high score and the buttons Play, Share, Packs and Main
// menu. Play makes the whole view transparent and asks the runner for a new run; the overlay
// stays above it, and the next game over hands it the new record through outerRefreshResults.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/particles/emitter.h"
#include "engine/scene/scene.h"
#include "engine/widget/button.h"
#include "meta/settlement.h"
#include "runner/game_over_link.h"

namespace eng {
class App;
}

namespace game {

class GameScene;
class Hand;
class BoosterMsg;

class GameOverScene : public eng::Scene, public GameOverLink {
 public:
  explicit GameOverScene(eng::App& app);
  ~GameOverScene() override;

  void create(const eng::SceneEvent& e) override;
  void show(const eng::SceneEvent& e) override;
  void hide(const eng::SceneEvent& e) override;

  bool isViewExists() const override { return hasView(); }
  void outerRefreshResults(const GameStats& gameResult, std::uint64_t run) override;

  Settlement& settlement() { return settlement_; }
  int activeScreen() const { return activeScreen_; }
  // Which panel shows now: "result", "levelUp", "victory" or "" (none).
  std::string shownPanel() const;
  Hand* hand() { return hand_.get(); }
  bool isClockRunning() const;
  bool isSpinnerRunning() const;
  // The confetti emitters standing on the result panel.
  std::size_t confettiCount() const { return confetti_ ? confetti_->numChildren() : 0; }
  const std::string& countdownText() const;

 private:
  void buildResultPanel(eng::Group& view);
  void buildBoxes();
  void buildBar();
  void buildButtons();
  void buildPopup();
  void buildLevelUpPanel(eng::Group& view);
  void buildVictoryPanel(eng::Group& view);
  void wireSettlement();

  void showActiveScreen();
  void arrow(int step);
  void play();
  void shareScore();
  void toScene(const std::string& name);
  void openTutorialPack();

  void showPanel(const std::string& panel);
  void showLevelUp(int level);
  void placeHand(bool place);
  void buildChallengesPart();
  void buildLeadersRows();
  void startClock();
  void stopClock();
  void startSpinner();
  void stopSpinner();
  void clearConfetti();
  void startConfetti();
  void barAt(double f);
  void showRateUs();
  void showPrizeNotification(const std::string& header, const std::string& body, bool ok);
  void closePopup();

  GameScene* runner() const;

  eng::App& app_;
  Settlement settlement_;
  int activeScreen_ = kScoreBox;
  eng::Scene* parent_ = nullptr;

  eng::TimerId clockTimer_ = 0, spinnerTimer_ = 0, fadeTimer_ = 0;
  std::unique_ptr<Hand> hand_;
  std::unique_ptr<BoosterMsg> popupActor_;

  // The result panel.
  std::shared_ptr<eng::Group> gameOverGroup_, newLevelGroup_, victoryGroup_;
  std::shared_ptr<eng::Image> background_;
  std::shared_ptr<eng::Text> highScoreValue_, highScoreShadow_;
  std::shared_ptr<eng::Group> scoreBox_, chalengesBox_, leadersBox_;
  std::shared_ptr<eng::Group> challengeRows_, leaderRows_;
  std::shared_ptr<eng::Text> scoreTitle_, scoreTitleShadow_, score_, scoreShadow_;
  std::shared_ptr<eng::Text> combo_, comboShadow_, countdown_;
  std::shared_ptr<eng::Image> spinner_, barBackground_, barStart_, barFill_, barEnd_;
  std::shared_ptr<eng::Emitter> fire_;
  std::shared_ptr<eng::Text> levelLabel_, nextLevelLabel_;
  double barLeft_ = 0, barInner_ = 0;
  std::shared_ptr<eng::Group> confetti_;
  std::shared_ptr<eng::Button> play_, share_, packs_, packsActive_, mainMenu_;

  // The message popup.
  std::shared_ptr<eng::Group> popup_, popupContent_;
  std::shared_ptr<eng::Text> popupHeader_, popupBody_;
  std::shared_ptr<eng::Button> popupOk_, popupCancel_, rateUsOk_;
  std::shared_ptr<eng::Image> rateImage_;

  // The level-up panel.
  std::shared_ptr<eng::Text> levelNumber_, levelCaption_;
  std::shared_ptr<eng::Group> itemRow_;
};

// Registers the scene "gameOver".
void registerGameOverScene(eng::App& app);

}  // namespace game
