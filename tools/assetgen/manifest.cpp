/*
 * Gathers literal paths, paths built from ids and numbers, and the paths of the rigs and emitters
 * into one list, each tagged with the kind of placeholder it needs. build() collects them in a map
 * keyed by path, which drops duplicates and sorts, then moves the entries into a vector.
 * assetManifest() runs that once and keeps the result until the program ends, and findAsset()
 * relies on its order for a binary search. The sheet table goes in last because it replaces
 * entries first added as plain images.
 */
#include "tools/assetgen/manifest.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "tools/assetgen/emitters.h"
#include "tools/assetgen/skeletons.h"

namespace assetgen {

namespace {

// Pictures and sounds the screens, actors and the runner name word for word.
constexpr const char* kLiteralPaths[] = {
    "Ball_Kick_Bad.mp3",
    "Ball_Kick_Perfect.mp3",
    "BlueSet/End/EGMainMenuDisabled.png",
    "BlueSet/End/EGMainMenuDown.png",
    "BlueSet/End/EGMainMenuUp.png",
    "BlueSet/End/EGPacksActive.png",
    "BlueSet/End/EGPacksDown.png",
    "BlueSet/End/EGPacksUp.png",
    "BlueSet/End/EGShareDown.png",
    "BlueSet/End/EGShareUp.png",
    "BlueSet/End/TryAgainDown.png",
    "BlueSet/End/TryAgainUp.png",
    "BlueSet/End/XPBarBG.png",
    "BlueSet/End/XPBarFinish.png",
    "BlueSet/End/XPBarMiddle.png",
    "BlueSet/End/XPBarStart.png",
    "BtnPress.mp3",
    "Bucket Hit.mp3",
    "Celebration.mp3",
    "Coin/Coin.png",
    "CoinsGoal.mp3",
    "Comments/ResumeSound.mp3",
    "Comments/SpreeFireSFX.mp3",
    "Comments/WordSwoosh.mp3",
    "ExtrasMenu/FBLike.png",
    "ExtrasMenu/FBLikeDown.png",
    "ExtrasMenu/LangBar.png",
    "ExtrasMenu/LangUp.png",
    "ExtrasMenu/LangDown.png",
    "ExtrasMenu/Logo.png",
    "ExtrasMenu/Mute.png",
    "ExtrasMenu/MuteDown.png",
    "ExtrasMenu/UnMute.png",
    "ExtrasMenu/UnMuteDown.png",
    "HeroResized/WempoSkin/Shadow.png",
    "Kid_Jump.mp3",
    "MainMenu/ChallengeUp.png",
    "MainMenu/ChallengeDown.png",
    "MainMenu/EmptyBtnDown.png",
    "MainMenu/EmptyBtnUp.png",
    "MainMenu/IcoPlay.png",
    "MainMenu/IcoShop.png",
    "MainMenu/LeaderBoardUp.png",
    "MainMenu/LeaderBoardDown.png",
    "MainMenu/MainMenu BG.jpg",
    "MainMenu/MainMenuLelBar.png",
    "MainMenu/StatsUp.png",
    "MainMenu/StatsDown.png",
    "PackOpening.mp3",
    "PackReward.mp3",
    "PacksScreen/BackGround.jpg",
    "PacksScreen/BallGlowSpinning2.png",
    "PacksScreen/GetTrophieDisabled.png",
    "PacksScreen/GetTrophieDown.png",
    "PacksScreen/GetTrophieUp.png",
    "TrophieGoal.mp3",
    "TrophieReward/Trophie.png",
    "WaterBot/Hitbox.png",
    "balls/NormalBall.png",
    "balls/emptyBall.png",
    "coin.mp3",
    "fire.png",
    "fireballKick.mp3",
    "images/ArrowBtnDown.png",
    "images/ArrowBtnUp.png",
    "images/BallOverMarker.png",
    "images/Barrel.png",
    "images/Barrel_Hitbox.png",
    "images/Castle/Castle.png",
    "images/Castle/Floor.png",
    "images/Castle/Ice mountains.png",
    "images/ChallengeBullet.png",
    "images/ChallengeBulletComplete.png",
    "images/ChallengeMsg.png",
    "images/ChallengeScreenTable.png",
    "images/Cone.png",
    "images/ConeHitbox.png",
    "images/Continue/AdIcon.png",
    "images/Continue/BtnBg.png",
    "images/Continue/CoachImg.png",
    "images/Continue/XIcon.png",
    "images/Desert/DesertBack.png",
    "images/Desert/DesertFront.png",
    "images/Desert/DesertSky.png",
    "images/EagleField/EagleBG.png",
    "images/EagleField/EagleSky.png",
    "images/EagleField/Goal.png",
    "images/EagleField/GrassBig.png",
    "images/EagleField/GrassBigFront.png",
    "images/EagleField/Stadium.png",
    "images/EndGameBG.png",
    "images/Glacier/IceBack.png",
    "images/Glacier/IceBergs.png",
    "images/Glacier/IceFront.png",
    "images/Glacier/IceSky.png",
    "images/Group 2 copy.png",
    "images/HighKick.png",
    "images/IcoBack.png",
    "images/IcoCoins.png",
    "images/ItemBracket.png",
    "images/JumpOver.png",
    "images/KickBallOver.png",
    "images/KickBooster.png",
    "images/KickToStartAnimation.png",
    "images/LevelUpShwing.png",
    "images/LoadingSpinner.png",
    "images/LowKick.png",
    "images/OKDown.png",
    "images/OKUp.png",
    "images/ObstacleArrow.png",
    "images/PauseBtn.png",
    "images/PauseBtnDown.png",
    "images/PauseScreen/PauseExitDown.png",
    "images/PauseScreen/PauseExitUP.png",
    "images/PauseScreen/PauseResumeDown.png",
    "images/PauseScreen/PauseResumeUp.png",
    "images/Paused.png",
    "images/Rate.png",
    "images/Scoreboard/ScoreBG.png",
    "images/Scoreboard/SpreeUnitsFull.png",
    "images/SoccerField Test/Goal.png",
    "images/SoccerField Test/GrassBack.png",
    "images/SoccerField Test/GrassFront.png",
    "images/SoccerField Test/Stadium.png",
    "images/SpeedLines.png",
    "images/Splash.jpg",
    "images/StatsScreenBG.jpg",
    "images/TeamImage.png",
    "images/TipCircle.png",
    "images/Touchpad.png",
    "images/TouchpadBooster.png",
    "images/TouchpadTimer.png",
    "images/UltraBall.png",
    "images/UltraHighlight.png",
    "images/UseDown.png",
    "images/UseUp.png",
    "images/ZunoGem.png",
    "images/album/CardCountBadge.png",
    "images/album/Cards.png",
    "images/album/DemoCardBack.png",
    "images/album/Devider.png",
    "images/album/EpicFrame.png",
    "images/album/IndexArrow.png",
    "images/album/N.png",
    "images/album/O.png",
    "images/album/PackCommon.png",
    "images/album/PackEpic.png",
    "images/album/PackRare.png",
    "images/album/RareFrame.png",
    "images/album/RewardBG.png",
    "images/album/ScreenBG.jpg",
    "images/album/TipZuno.png",
    "images/album/TradeUpBarBG.png",
    "images/album/TradeUpIcon.png",
    "images/album/U.png",
    "images/album/Z.png",
    "images/background.png",
    "images/boostparticles/ClassicFire.png",
    "images/boostparticles/ClassicFireBall.png",
    "images/boostparticles/PixelBall.png",
    "images/boostparticles/PixelFire.png",
    "images/boostparticles/PurpleBall.png",
    "images/boostparticles/ShopImgElectric.png",
    "images/boostparticles/ShopImgIcyBall.png",
    "images/boostparticles/ShopImgPurpleSmoke.png",
    "images/boostparticles/ShopImgRGBBall.png",
    "images/boostparticles/ShopImgToonFire.png",
    "images/boostparticles/UltraBallIElectric.png",
    "images/boostparticles/UltraBallIToonFire.png",
    "images/boostparticles/UltraBallIcyBall.png",
    "images/boostparticles/UltraBallIcyRGB.png",
    "images/coin.png",
    "images/playButton.png",
    "images/shop/BACK Down.png",
    "images/shop/BACK.png",
    "images/shop/BuyDialogBlue.png",
    "images/shop/BuyWithCoins.png",
    "images/shop/BuyWithCoinsDown.png",
    "images/shop/ItemsEquipped.png",
    "images/shop/ItemsNoCash.png",
    "images/shop/LevelFlag.png",
    "images/shop/ShopBG.jpg",
    "images/shop/ShopItemExlusive.png",
    "images/shop/UseCoinsDisabled.png",
    "images/shop/cards/Common10PackItem.png",
    "images/shop/cards/Common5PackItem.png",
    "images/shop/cards/CommonPackItem.png",
    "images/shop/cards/EpicPack10Item.png",
    "images/shop/cards/EpicPack5Item.png",
    "images/shop/cards/EpicPackItem.png",
    "images/shop/cards/RarePack10Item.png",
    "images/shop/cards/RarePack5Item.png",
    "images/shop/cards/RarePackItem.png",
    "images/shop/fields/LVLIconCastle.png",
    "images/shop/fields/LVLIconDeasert.png",
    "images/shop/fields/LVLIconEagleMountain.png",
    "images/shop/fields/LVLIconIcySeas.png",
    "images/shop/fields/LVLIconSoccerField.png",
    "images/shop/gems/3.png",
    "images/shop/ownedIcon.png",
    "images/shop/skills/AttackIcon.png",
    "images/shop/skills/PowerIcon.png",
    "images/shop/skills/SkillIcon.png",
    "images/shop/skills/SpeedIcon.png",
    "images/soccerSprite.png",
    "navBar.png",
    "sounds/123 Zuno Vornets.mp3",
    "sounds/Amazing.mp3",
    "sounds/BallHitGround.mp3",
    "sounds/CardFlipCommon.mp3",
    "sounds/CardFlipEpic.mp3",
    "sounds/CroudSpree.mp3",
    "sounds/ElectricKick.mp3",
    "sounds/FlipWhoosh.mp3",
    "sounds/GameOnMarli.mp3",
    "sounds/GameOverSFX.mp3",
    "sounds/IceKick.mp3",
    "sounds/LevelUpSound.mp3",
    "sounds/OhMy.mp3",
    "sounds/OutterSpace.mp3",
    "sounds/PackOpen.mp3",
    "sounds/PixelFireKick.mp3",
    "sounds/RainbowKick.mp3",
    "sounds/Unbelievable.mp3",
    "sounds/WowMarli.mp3",
    "sounds/challenge.mp3",
    "sounds/combo1.mp3",
    "sounds/generic1.mp3",
    "sounds/generic2.mp3",
    "sounds/generic3.mp3",
    "sounds/players/CoachLookout01.mp3",
    "trafficConeHit.mp3"
};

// Image sheets and their frame grids (columns chosen to keep each sheet under 2400 pixels wide).
struct SheetEntry {
  // The path has to match the literal list's spelling exactly: build() uses it as a map key, so a
  // different spelling would add a second entry and leave the first a plain image.
  const char* path;
  SheetGrid grid;
};
// Each grid reads width, height, frames, columns. {121, 187, 13, 8} is 13 frames in 8 columns: 8 *
// 121 = 968 pixels wide, with a second row holding the last 5 frames. The widest sheet is 7 * 300
// = 2100.
constexpr SheetEntry kSheets[] = {
    {"images/KickToStartAnimation.png", {121, 187, 13, 8}},
    {"images/ObstacleArrow.png", {95, 155, 34, 8}},
    {"images/BallOverMarker.png", {300, 313, 7, 7}},
    {"images/soccerSprite.png", {50, 82, 8, 8}},
};

// Pads the number with zeros to three digits, so 7 gives "images/album/Cards Frames007.png". That
// is 32 characters and a terminator, well inside the 48-byte buffer; snprintf would cut a longer
// text rather than overrun.
std::string cardFace(int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "images/album/Cards Frames%03d.png", n);
  return buf;
}

// The paths the game builds from ids and numbers.
std::vector<std::string> computedPaths() {
  // Repeats are harmless here, within this list or against the literal one, because build() keeps
  // one entry per path. "balls/NormalBall.png", for instance, comes from both.
  std::vector<std::string> p;
  // The ids are string_views, which operator+ does not join to a std::string, so each is turned
  // into a string first.
  auto s = [](std::string_view v) { return std::string(v); };
  for (auto skin : kSkins) {
    p.push_back("images/shop/skins/" + s(skin) + ".png");
    p.push_back("images/shop/skins/small/" + s(skin) + ".png");
    p.push_back("images/shop/skills/" + s(skin) + "Card.png");
  }
  // Eight bars, Bar2 to Bar9; there is no Bar0 or Bar1 in the manifest.
  for (int v = 2; v <= 9; ++v) p.push_back("images/shop/skills/Bar" + std::to_string(v) + ".png");
  for (auto ball : kBalls) p.push_back("balls/" + s(ball) + ".png");
  p.push_back("balls/Ball001.png");  // the hero's ball when no ball is chosen
  for (auto cat : kShopCategories) p.push_back("images/shop/" + s(cat) + ".png");
  for (auto lang : kLanguages) p.push_back("images/languages/" + s(lang) + ".png");
  // Faces run from 0 to kCardCount inclusive, 181 pictures for a count of 180, while the
  // plain-numbered .jpg set below starts at 1 and has 180.
  for (int n = 0; n <= kCardCount; ++n) p.push_back(cardFace(n));
  // The older pack-opening screen's card pictures, by plain number.
  for (int n = 1; n <= kCardCount; ++n) p.push_back("images/album/" + std::to_string(n) + ".jpg");
  for (const char* letter : {"Z", "U", "N", "O"}) p.push_back("images/album/" + s(letter) + ".png");
  // The leading zero in the sound name is fixed text, so this pattern gives two digits only up to
  // 9; a tenth would come out as Multiplier010.
  for (int n = 1; n <= 8; ++n) {
    p.push_back("images/Scoreboard/SreeUnit" + std::to_string(n) + ".png");
    p.push_back("sounds/Multiplier0" + std::to_string(n) + ".mp3");
  }
  for (int kind = 1; kind <= 5; ++kind) p.push_back("images/AnnoyingKid0" + std::to_string(kind) + "Hitbox.png");
  // The prefix runs straight into the line name with no separator: "Kolani" and "Jump01" give
  // sounds/players/KolaniJump01.mp3. Seven voices with four lines each make 28 sounds.
  for (auto prefix : kVoicedSkins) {
    for (const char* line : {"Jump01", "Fall01", "Starter01", "Starter02"}) {
      p.push_back("sounds/players/" + s(prefix) + line + ".mp3");
    }
  }
  return p;
}

AssetKind kindOf(const std::string& path) {
  auto ends = [&](std::string_view suffix) {
    // The size test has to come first: for a path shorter than the suffix the unsigned subtraction
    // would wrap round, and compare() would throw out_of_range.
    return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  if (ends(".mp3") || ends(".wav")) return AssetKind::Sound;
  return AssetKind::Image;
}

std::vector<Asset> build() {
  std::map<std::string, Asset> all;
  // emplace does nothing when the path is already present, so the first kind given to a path
  // stays. A texture shared by several emitters, or also named in the literal list, therefore ends
  // up as one entry.
  auto add = [&](const std::string& path, AssetKind kind) { all.emplace(path, Asset{path, kind, {}}); };
  for (const char* path : kLiteralPaths) add(path, kindOf(path));
  for (const std::string& path : computedPaths()) add(path, kindOf(path));
  // Rigs bring two kinds of file: the skeleton itself and the part images it is drawn with, which
  // are listed separately.
  for (const Rig& rig : rigs()) add(rig.path, AssetKind::Skeleton);
  for (const PartImage& img : rigImages()) add(img.path, AssetKind::Image);
  for (const EmitterFile& e : emitterFiles()) {
    add(e.path, AssetKind::Emitter);
    add(e.texturePath, AssetKind::Image);
  }
  // Assignment instead of add(): these paths are already in the map as Image from the literal
  // list, and emplace would leave them so, without a grid. This loop must stay after the others
  // for the same reason.
  for (const SheetEntry& s : kSheets) all[s.path] = Asset{s.path, AssetKind::Sheet, s.grid};
  std::vector<Asset> out;
  out.reserve(all.size());
  // Walking the map gives the paths in ascending byte order, the order findAsset() needs. Moving
  // the asset out is fine because the key is a string of its own and the map is dropped on return.
  for (auto& [path, asset] : all) out.push_back(std::move(asset));
  return out;
}

}  // namespace

// The list is built on the first call, and C++ makes that initialisation happen once even with
// several threads. It is const and never resized, so references and pointers into it stay valid
// until the program ends.
const std::vector<Asset>& assetManifest() {
  static const std::vector<Asset> manifest = build();
  return manifest;
}

// Needs the exact path, with the same case and slashes. The returned pointer leads into the
// manifest itself, so the caller must not delete it.
const Asset* findAsset(std::string_view path) {
  const auto& m = assetManifest();
  // lower_bound gives the first entry not less than the path, which for an absent path is its next
  // neighbour or end(); hence both tests below. The comparison must order strings as the map in
  // build() does, byte by byte, so "Kid_Jump.mp3" comes before "balls/emptyBall.png".
  auto it = std::lower_bound(m.begin(), m.end(), path, [](const Asset& a, std::string_view p) { return a.path < p; });
  return it != m.end() && it->path == path ? &*it : nullptr;
}

}  // namespace assetgen
