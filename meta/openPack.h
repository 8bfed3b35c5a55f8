// The pack opening, overlay scene "openPack": the pack animation, the pack's cards dealt face
// down, a tap on a back reveals its card, Claim once all are revealed sends the cards off and
// leaves for the album (or the menu after a tutorial pack). The rules live in PackOpening
// (meta/pack_opening.h); this scene builds the view and wires it to them.
//
// Shown with {"packType": std::string, optionally "cardIdx": int (a card every card of the pack
// takes)}; shown without parameters it deals nothing. Its view is made at each show and goes at
// the hide, and what it started (timers, transitions) goes with it.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/particles/emitter.h"
#include "engine/scene/scene.h"
#include "engine/widget/button.h"
#include "meta/pack_opening.h"

namespace eng {
class App;
}

namespace game {

class CardPack;

class OpenPackScene : public eng::Scene {
 public:
  // Loads the reveal effects and the sounds, once for the app.
  explicit OpenPackScene(eng::App& app);
  ~OpenPackScene() override;

  void create(const eng::SceneEvent& e) override;
  void show(const eng::SceneEvent& e) override;
  void hide(const eng::SceneEvent& e) override;

  // The rules and the dealt cards' pictures (per card: back, face, frame or null), for tests.
  PackOpening& opening() { return opening_; }
  struct CardView {
    std::shared_ptr<eng::Image> back, face, frame;
  };
  const std::vector<CardView>& cardViews() const { return cards_; }
  eng::Button& claimButton() { return *claim_; }
  CardPack* cardPack() { return pack_.get(); }

 private:
  // The pair of bursts and the sound of a rarity's reveal.
  struct RevealEffect {
    std::shared_ptr<eng::Emitter> circle, soft;
    eng::Sound sound;
  };

  void deal(const eng::SceneParams& params);
  void dealCard(int i, int n, const DealtCard& card);
  void revealCardListener(int index);
  void claimButtonListener();
  void play(const eng::Sound& sound);

  eng::App& app_;
  PackOpening opening_;
  RevealEffect normal_, gold_;
  eng::Sound packOpenSound_;

  std::shared_ptr<eng::Group> cardLayer_;
  std::shared_ptr<eng::Group> effectLayer_;
  std::vector<CardView> cards_;
  std::unique_ptr<CardPack> pack_;
  std::shared_ptr<eng::Button> claim_;
};

// The overlay of the app when it has been made, else null.
OpenPackScene* openPackScene(eng::App& app);

// Registers the scene "openPack".
void registerOpenPackScene(eng::App& app);

}  // namespace game
