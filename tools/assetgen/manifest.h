// Every asset path the game reads, written down once: the literal paths the screens and actors
// name, and the ones they compute (per skin, ball, booster, field, card, language, voice...).
// The generator makes a placeholder for each; tests check the code asks for nothing else.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

enum class AssetKind { Image, Sheet, Skeleton, Emitter, Sound };

// The frame grid of an image sheet: frames of equal size, left to right, top to bottom.
struct SheetGrid {
  int frameWidth = 0;
  int frameHeight = 0;
  int frames = 0;
  int columns = 0;
};

struct Asset {
  std::string path;  // relative to the asset roots
  AssetKind kind = AssetKind::Image;
  SheetGrid sheet;   // sheets only
};

// The catalog's ids, as the game spells them; skin ids are also the hero skeleton's skin names.
inline constexpr std::array<std::string_view, 9> kSkins = {
    "Dravik", "Marosh", "Turo", "Quillan", "Zephro", "Brantu", "Kolani", "Sorvano", "Yusko"};
inline constexpr std::array<std::string_view, 10> kBalls = {
    "NormalBall", "OldBall",  "WhiteBall",       "ReedBall",        "RedBall",
    "YellowBall", "CujuBall", "PowerBall", "JastorWhiteBall", "JastorYellowBall"};
inline constexpr std::array<std::string_view, 5> kShopCategories = {"skins", "balls", "fields", "boosts", "cards"};
inline constexpr std::array<std::string_view, 11> kLanguages = {"en", "he", "es", "de", "fr", "ar",
                                                                "ru", "it", "pl", "pt", "tr"};
// Skins with voice lines, by their voice prefix (the others are silent).
inline constexpr std::array<std::string_view, 7> kVoicedSkins = {"Kolani", "Brantu", "Sorvano", "Dravik",
                                                                 "Quillan", "Zephro", "Yusko"};
inline constexpr int kCardCount = 180;

// All assets, sorted by path, each path once.
const std::vector<Asset>& assetManifest();
// The entry of a path, or nullptr when the manifest has none.
const Asset* findAsset(std::string_view path);

}  // namespace assetgen
