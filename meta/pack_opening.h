// The rules of opening one card pack, apart from its view: the pack kinds, the rarity roll of
// each card, where the dealt cards stand and when their backs flip in, and the opening itself
// (deal, reveals, Claim, leaving). The overlay "openPack" (meta/openPack.h) draws what this
// decides; tests drive it with a fixed draw and no renderer.
//
// A card enters the game record only when it is revealed, and each reveal saves the record. The
// pack was spent before the overlay opened: leaving before every card is turned keeps the cards
// revealed so far and loses the others, and the pack is not given back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actors/random_draw.h"
#include "core/collection.h"

namespace game {

// One pack kind: its name, its number of cards and its chances (in percent) of an epic and a
// rare card; the rest is common.
struct PackKind {
  std::string_view name;
  int cards = 0;
  int epicChance = 0;
  int rareChance = 0;
};

// The kind of a pack type ("tutorial", "common", "rare", "epic"), or null for any other text.
const PackKind* packKind(std::string_view packType);

// One card of a pack of this kind (`calcCard`): a draw x of 1 to 100 picks the rarity (x up to
// the epic chance epic, up to epic + rare rare, else common), a second draw a card of that list.
// A fixed card number, when it is a card, wins over whatever was drawn.
int calcCard(const PackKind& kind, const PackByType& lists, const RandomDraw& draw,
             std::optional<int> fixedCard = std::nullopt);

// Where dealt card i (1 = leftmost) of a pack of n stands: the pack centred in a row of five
// places 95 apart, at y 160.
inline constexpr double kDealtCardY = 160;
double dealtCardX(int i, int n);
// When the back of card i starts to flip in, in ms after the deal: the rightmost first.
double flipInDelay(int i, int n);

// The card-pack animation stops this long after the deal.
inline constexpr double kPackAnimationMs = 4000;
// A back flips in over this long.
inline constexpr double kFlipInMs = 500;

// One dealt card.
struct DealtCard {
  int number = 0;            // 1 to 180
  std::string id;            // its key in `cards`
  std::string type;          // "common", "rare" or "epic"
  bool ownedAtDeal = false;  // the player owned it before this pack
  bool revealed = false;
};

class PackOpening {
 public:
  explicit PackOpening(const CardCollection& collection, RandomDraw draw = {});

  // Deals a pack of this type: rolls each card on its own and notes whether the player owns it
  // now. The record does not change. A type that is no pack kind deals nothing and gives false.
  bool deal(std::string_view packType, std::optional<int> fixedCard = std::nullopt);

  bool dealt() const { return kind_ != nullptr; }
  // The type being opened ("tutorial" decides where Claim leads); empty before a deal.
  std::string_view packType() const { return kind_ ? kind_->name : std::string_view(); }
  const std::vector<DealtCard>& cards() const { return cards_; }
  int revealedCount() const { return revealed_; }
  // Every card has been revealed and Claim has not been pressed yet.
  bool claimable() const { return dealt() && !claimed_ && revealed_ == size(); }

  // Reveals card `index` (0 = leftmost): a card owned at this moment counts one duplicate, the
  // card is owned, the game record is saved and the card joins the hub's `newCards`. False
  // (nothing changes) for a revealed card, an index outside the pack, or after Claim.
  bool reveal(int index);

  // Claim: the scene to go to ("menu" after a tutorial pack, else "album"), once, and only when
  // claimable.
  std::optional<std::string> claim();

  // The overlay is going away: the cards not revealed yet are lost, and nothing more changes.
  void leave();

 private:
  int size() const { return static_cast<int>(cards_.size()); }

  const CardCollection& collection_;
  RandomDraw draw_;
  const PackKind* kind_ = nullptr;
  std::vector<DealtCard> cards_;
  int revealed_ = 0;
  bool claimed_ = false;
};

}  // namespace game
