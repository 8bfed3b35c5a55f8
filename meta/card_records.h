// What the pack opening and the album do to the saved records, in one place: the owned cards and
// their counts, the pack counts, the claimed rewards, the owned items, the saves and the album's
// analytics events. Everything reads and writes the hub's records at the moment of use (the
// sign-in reload may replace them whole); the functions do nothing harmful on an empty hub.
#pragma once

#include <string>
#include <string_view>

namespace game {

// True when the player owns the card with this id (its id is a key of `cards`).
bool ownsCard(std::string_view id);
// Enters one revealed card: one more duplicate when it is owned already, then owned; `totalCards`
// follows the number of owned cards.
void enterRevealedCard(const std::string& id);
// Owns a card without counting duplicates (the unused demo opening); `totalCards` follows.
void ownCard(const std::string& id);
// The number of distinct owned cards, as `cards` holds them.
int ownedCardCount();

// A count of the game record (absent: 0) and a change of it by a whole amount.
double recordCount(std::string_view key);
void addToRecordCount(std::string_view key, double amount);

// The album's claimed rewards, read from either saved form.
bool isAlbumRewardClaimed(int reward);
void markAlbumRewardClaimed(int reward);

// Adds an item id to the owned items.
void addOwnedItem(const std::string& id);

// Writes the whole game record (or the owned items) to its file and cloud copy. A failed save
// is not looked at: the change stays in memory and the next save writes it.
void saveGameRecord();
void saveOwnedItems();

// Sends an album event with the player's figures: `gamesCount`, `highScore`, `letterMargin` and
// `cardsCount` (the value of `totalCards`).
void logAlbumEvent(const std::string& name);

}  // namespace game
