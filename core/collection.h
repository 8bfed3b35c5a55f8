// The card collection: the 180 album cards with their groups, grid places and rarities, the
// card numbers by rarity that packs draw from, and the card pictures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// The rarities, as a card's `type` and the pack kinds spell them.
inline constexpr std::string_view cardCommon = "common";
inline constexpr std::string_view cardRare = "rare";
inline constexpr std::string_view cardEpic = "epic";

// One album card. The number is the card's reference while the game runs, the id its key in the
// `cards` of the game record.
struct CollectionCard {
  int number = 0;    // 1 to 180
  std::string id;    // "temp" + number
  int group = 0;     // 1 to 21; a complete group earns the album reward of the same number
  int row = 0;       // 1 to 41, from the top of the album grid
  int col = 0;       // 1 to 5, from the left
  std::string type;  // "common", "rare" or "epic"
};

// The card numbers of each rarity, ascending; every card stands in exactly one list.
struct PackByType {
  std::vector<int> common;
  std::vector<int> rare;
  std::vector<int> epic;

  // The list of a rarity name, or an empty list for a name that is none.
  const std::vector<int>& of(std::string_view type) const;
};

// The whole collection, built once per launch and shared by every reader.
class CardCollection {
 public:
  static constexpr int cardCount = 180;
  static constexpr int groupCount = 21;

  CardCollection(const CardCollection&) = delete;
  CardCollection& operator=(const CardCollection&) = delete;

  // All cards in number order (card n at index n - 1).
  const std::vector<CollectionCard>& cards() const { return cards_; }
  // Card n (1 to 180), or null for any other number.
  const CollectionCard* card(int number) const;
  const PackByType& packByType() const { return packByType_; }

 private:
  friend const CardCollection& loadCollection();
  CardCollection();

  std::vector<CollectionCard> cards_;
  PackByType packByType_;
};

// The collection of this launch, built at the first call; every later call gives the same one.
const CardCollection& loadCollection();

// The back of a card, shown for a card not owned or not yet revealed.
inline constexpr char cardBackImage[] = "images/album/Cards Frames000.png";
// The face of card n: its number in three digits ("images/album/Cards Frames007.png"); empty for
// a number that is no card, so a bad number never names a file.
std::string cardFaceImage(int number);
// The frame drawn over a rare or epic card; empty for a common card (it has none).
std::string_view cardFrameImage(std::string_view type);

}  // namespace game
