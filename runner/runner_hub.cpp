/*
 * Gives the runner a narrow set of functions over commonData, so its rules need not check which
 * parts of the hub are present. The calls read the hub afresh, and a missing record, catalog or
 * callback turns into null, zero, an empty value or no action. gameData is the common gate: the
 * run inputs, the registry restore and the save take the record through it.
 */
#include "runner/runner_hub.h"

#include <nlohmann/json.hpp>

#include "core/achivmentsManager.h"
#include "core/catalog.h"
#include "core/menu.h"
#include "core/record_files.h"

namespace game::runner_hub {

nlohmann::json* gameData() {
  nlohmann::json& record = commonData().gameData;
  // The pointer leads to the hub's own record, so a write through it changes what saveGameData
  // later stores.
  return record.is_object() ? &record : nullptr;
}

RunStartInputs runStartInputs() {
  CommonData& hub = commonData();
  RunStartInputs in{.gameData = gameData(), .field = hub.selectedField};
  if (hub.catalog) {
    if (const SkinSkills* skills = hub.catalog->skillsOf(hub.selectedSkin)) {
      in.skinSpeed = skills->speed;
      in.skinShoot = skills->shoot;
    }
  }
  return in;
}

KickSkills kickSkills() {
  const CommonData& hub = commonData();
  if (!hub.catalog) return {};
  const SkinSkills* skills = hub.catalog->skillsOf(hub.selectedSkin);
  return skills ? KickSkills{.power = skills->power, .skill = skills->skill} : KickSkills{};
}

int unlockChallenge(const std::string& name) {
  // The game:: prefix is needed: the plain name would find this function itself and call it
  // without end.
  if (!game::unlockChallenge(name)) return -1;
  const std::optional<Challenge> challenge = getChallengeByID(name);
  // A result of 0 still means the challenge was completed; only -1 means it was not.
  return challenge ? challenge->coins : 0;
}

void achivmentAlert(const std::string& name) {
  game::unlockAchivment(name);
}

std::string equippedBallPicture() {
  const CommonData& hub = commonData();
  if (hub.selectedBall == "NormalBall" || !hub.catalog) return {};
  // Only a catalog ball may name a file.
  return hub.catalog->isInCategory(hub.selectedBall, "balls") ? hub.selectedBall : std::string();
}

std::string equippedSkin() {
  return commonData().selectedSkin;
}

void restoreRegistry() {
  if (const nlohmann::json* record = gameData()) restoreAchivmentsManager(*record);
}

void saveGameData() {
  CommonData& hub = commonData();
  if (const nlohmann::json* record = gameData(); record && hub.saveTable) {
    hub.saveTable(*record, GAME_DATA_FILE);
  }
}

eng::SceneParams menuParams() {
  return gameDataParams();
}

FrameListenerToken addFrameListener(std::function<void(const eng::FrameEvent&)> fn,
                                    const std::string& label) {
  const auto& add = commonData().addFrameListener;
  return add ? add(std::move(fn), label) : 0;
}

void removeFrameListener(FrameListenerToken token, const std::string& label) {
  const auto& remove = commonData().removeFrameListener;
  // Token 0 is what addFrameListener returns when the hub has no function for it, so there is
  // nothing to remove.
  if (remove && token != 0) remove(token, label);
}

int playSound(const eng::Sound& sound, const eng::PlayOptions& options) {
  const auto& play = commonData().playSound;
  return play ? play(sound, options) : 0;
}

bool isMute() {
  return commonData().isMute;
}

void setMute(bool mute) {
  commonData().isMute = mute;
}

void logEvent(const std::string& name, const eng::AnalyticsParams& params) {
  if (auto* analytics = commonData().analytics) analytics->logEvent(name, params);
}

PauseResumeInstall installPauseResume(std::function<bool(const eng::TouchEvent*)> pause,
                                      std::function<void()> resume) {
  // The caller must hold both tokens for as long as the runner should answer pause and resume.
  return {.pause = installOnHub(&CommonData::pauseGame, std::move(pause)),
          .resume = installOnHub(&CommonData::resumeGame, std::move(resume))};
}

}  // namespace game::runner_hub
