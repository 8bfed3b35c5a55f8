/*
 * Decides what a pack contains and what each step of opening it may do. deal() rolls the cards
 * through calcCard() and starts the count afresh, reveal() turns them one by one into owned, saved
 * cards, and claim() or leave() closes the opening. claimed_ is the gate for both endings: while
 * it is set, reveal() and claim() refuse, and only the next accepted deal() clears it.
 */
#include "meta/pack_opening.h"

#include <array>
#include <utility>

#include "core/commonData.h"
#include "meta/card_records.h"

namespace game {
namespace {

// The chances stack: an epic pack rolls epic on 1 to 20, rare on 21 to 50 and common above. With
// both at 0 the tutorial pack rolls only common.
constexpr std::array<PackKind, 4> kPackKinds = {{
    {"tutorial", 1, 0, 0},
    {"common", 3, 5, 15},
    {"rare", 4, 10, 20},
    {"epic", 5, 20, 30},
}};

// The five places of a dealt row stand this far apart.
constexpr double kPlacePitch = 95;

}  // namespace

const PackKind* packKind(std::string_view packType) {
  for (const PackKind& kind : kPackKinds) {
    if (kind.name == packType) return &kind;
  }
  return nullptr;
}

int calcCard(const PackKind& kind, const PackByType& lists, const RandomDraw& draw,
             std::optional<int> fixedCard) {
  const std::int64_t x = draw(100);
  std::string_view rarity = cardCommon;
  if (x <= kind.epicChance) {
    rarity = cardEpic;
  } else if (x <= kind.epicChance + kind.rareChance) {
    rarity = cardRare;
  }
  const std::vector<int>& list = lists.of(rarity);
  // The second draw happens even for an empty list; its result is then unused and card 1 stands
  // in.
  const std::int64_t pick = draw(static_cast<std::int64_t>(list.size()));
  int card = list.empty() ? 1 : list[static_cast<std::size_t>(pick - 1)];
  // Only a real card number wins: anything else would name no card and no picture.
  if (fixedCard && *fixedCard >= 1 && *fixedCard <= CardCollection::cardCount) card = *fixedCard;
  return card;
}

double dealtCardX(int i, int n) {
  // Three cards stand at 142.5, 237.5 and 332.5; five run from 47.5 to 427.5.
  return kPlacePitch * (i - 0.5 + (5 - n) / 2.0);
}

double flipInDelay(int i, int n) {
  return 2800 + 50.0 * (n - i + 1);
}

PackOpening::PackOpening(const CardCollection& collection, RandomDraw draw)
    : collection_(collection), draw_(drawOrApp(std::move(draw))) {}

bool PackOpening::deal(std::string_view packType, std::optional<int> fixedCard) {
  const PackKind* kind = packKind(packType);
  if (!kind) return false;
  kind_ = kind;
  cards_.clear();
  revealed_ = 0;
  claimed_ = false;
  for (int i = 0; i < kind->cards; ++i) {
    const int number = calcCard(*kind, collection_.packByType(), draw_, fixedCard);
    const CollectionCard* card = collection_.card(number);
    // A number the collection does not know is skipped, so a pack can hold fewer cards than its
    // kind says.
    if (!card) continue;
    cards_.push_back(DealtCard{
        .number = number, .id = card->id, .type = card->type, .ownedAtDeal = ownsCard(card->id)});
  }
  return true;
}

bool PackOpening::reveal(int index) {
  if (claimed_ || index < 0 || index >= size()) return false;
  DealtCard& card = cards_[static_cast<std::size_t>(index)];
  if (card.revealed) return false;
  card.revealed = true;
  ++revealed_;
  // Whether it is a duplicate is asked now: an earlier reveal of the same card makes it one.
  enterRevealedCard(card.id);
  // Saving follows the entry, so the saved record includes this card.
  saveGameRecord();
  commonData().newCards.push_back(card.number);
  return true;
}

std::optional<std::string> PackOpening::claim() {
  if (!claimable()) return std::nullopt;
  claimed_ = true;
  return std::string(packType() == "tutorial" ? "menu" : "album");
}

void PackOpening::leave() {
  claimed_ = true;
}

}  // namespace game
