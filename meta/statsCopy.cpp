/*
 * Lays out a small demo pack and lets a tap on a card own it. The three pack methods all go
 * through deal, which first clears the previous deal, then fills dealt_, backs_ and faces_ in
 * step, so that index i means the same card in each. A tap carries that index to revealCard, which
 * writes the card to the player's record, while a tap on the backdrop empties everything through
 * clear.
 */
#include "meta/statsCopy.h"

#include <string>
#include <utility>

#include "actors/cardPack.h"
#include "core/collection.h"
#include "engine/app/app.h"
#include "engine/display/shapes.h"
#include "engine/scene/scene_manager.h"
#include "meta/card_records.h"
#include "meta/card_widgets.h"

namespace game {

// The result is never zero, which deal relies on when it divides the width by it.
int demoPackSize(std::string_view packType) {
  if (packType == "tutorial") return 1;
  if (packType == "rare") return 3;
  if (packType == "epic") return 5;
  return 2;
}

StatsCopyScene::StatsCopyScene(eng::App&, RandomDraw draw) : draw_(drawOrApp(std::move(draw))) {}

// Defined here because the header only forward-declares CardPack, and the unique_ptr needs the
// full type to delete it.
StatsCopyScene::~StatsCopyScene() = default;

void StatsCopyScene::create(const eng::SceneEvent&) {
  layer_ = eng::Group::create();
  view()->insert(layer_);
}

void StatsCopyScene::firstPack() {
  deal("tutorial", 1);
}

void StatsCopyScene::secondPack() {
  deal("tutorial", 2);
}

void StatsCopyScene::albumPack(std::string_view packType) {
  deal(packType, std::nullopt);
}

void StatsCopyScene::deal(std::string_view packType, std::optional<int> fixedCard) {
  // Before create has run there is no layer: the call does nothing and takes no number from draw_.
  if (!layer_) return;
  clear();
  auto backdrop = eng::Rect::create(240, 160, 2000, 2000);
  // Held here too: its own touch takes it away, and it must outlive that handler.
  backdrop_ = backdrop;
  backdrop->setFillColor(eng::Color::rgb255(0, 0, 0));
  backdrop->setAlpha(0.7);
  backdrop->setName("statsCopyBackdrop");
  backdrop->setTouchHandler([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) clear();
    return true;
  });
  layer_->insert(backdrop);

  // The cards share the 480-unit width, from its left edge.
  const int n = demoPackSize(packType);
  const double width = 480.0 / n;
  for (int i = 0; i < n; ++i) {
    // The draw is made even when fixedCard replaces its result, so a tutorial pack also uses up
    // one number.
    int card = static_cast<int>(draw_(CardCollection::cardCount));
    if (fixedCard) card = *fixedCard;
    dealt_.push_back(card);
    // The centre of slot i: three cards are 160 wide and stand at x 80, 240 and 400.
    const double x = width * (i + 0.5);
    auto face = eng::Image::create("images/album/" + std::to_string(card) + ".jpg");
    auto back = eng::Image::create("images/album/DemoCardBack.png");
    for (const auto& picture : {face, back}) {
      scaleToWidth(*picture, width);
      picture->setPosition(x, 160);
      layer_->insert(picture);
    }
    face->setAlpha(0);
    back->setName("statsCopyCard" + std::to_string(i + 1));
    back->setTouchHandler([this, i](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Ended) revealCard(static_cast<std::size_t>(i));
      return true;
    });
    backs_.push_back(back);
    faces_.push_back(face);
  }

  // A new pack animation at every deal, always in the common look.
  pack_ = std::make_unique<CardPack>();
  pack_->group().setPosition(240, 160);
  layer_->insert(pack_->groupPtr());
  pack_->init();
  pack_->open("common");
}

// The index check also covers a call after clear, when dealt_ is empty. The face is made opaque
// before the lookup, so a number the collection does not know still changes the picture, but
// nothing is owned or saved.
void StatsCopyScene::revealCard(std::size_t index) {
  if (index >= dealt_.size()) return;
  faces_[index]->setAlpha(1);
  const CollectionCard* card = loadCollection().card(dealt_[index]);
  if (!card) return;
  ownCard(card->id);
  saveGameRecord();
}

// Can run before the first deal, as deal calls it each time. backdrop_ stays set here and is
// replaced by the next deal.
void StatsCopyScene::clear() {
  if (pack_) pack_->pause();
  pack_.reset();
  if (layer_) layer_->removeAll();
  dealt_.clear();
  backs_.clear();
  faces_.clear();
}

void registerStatsCopyScene(eng::App& app) {
  app.service<eng::SceneManager>().registerScene(
      "stats copy", [&app] { return std::make_unique<StatsCopyScene>(app); });
}

}  // namespace game
