// The file names of the two saved records, shared by the records code and the runner.
#pragma once

namespace game {

// The game record (coins, progress, cards, settings), in the app's documents folder.
inline constexpr char GAME_DATA_FILE[] = "zunoPro.dat";
// The owned-items record (the set of item ids the player owns).
inline constexpr char SHOP_FILE[] = "shopPro.dat";

}  // namespace game
