// Everything the runner asks of the hub `commonData` and the records, in one place: the game
// record, the equipped items and their catalog rows, the record's save, the frame-listener
// functions, sounds, analytics, and the hub's `pauseGame` and `resumeGame`.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/commonData.h"
#include "engine/audio/audio.h"
#include "engine/platform/analytics.h"
#include "engine/scene/scene.h"
#include "runner/kicks.h"
#include "runner/run_lifecycle.h"

namespace game {

namespace runner_hub {

// The hub's game record, or null when none is loaded.
nlohmann::json* gameData();
// What a run start reads: the record, the equipped skin's speed and shoot skills (0 for a skin
// the catalog lacks) and the equipped field.
RunStartInputs runStartInputs();
// The equipped skin's kick skills (zeros for a skin the catalog lacks).
KickSkills kickSkills();
// Completes the challenge in the registry when it allows it: its prize in coins, or -1 when
// it was not completed now.
int unlockChallenge(const std::string& name);
// Marks the achievement unlocked in the registry, without posting it.
void achivmentAlert(const std::string& name);
// The equipped ball's id when it is a catalog ball other than "NormalBall", else empty (the
// plain ball is drawn).
std::string equippedBallPicture();
// The equipped skin's id.
std::string equippedSkin();
// Restores the registry from the record's unlocked lists (adds only); nothing without a record.
void restoreRegistry();
// Writes the game record to GAME_DATA_FILE; nothing without a record or a save function.
void saveGameData();
// The parameters of a change to "menu": {gameData}.
eng::SceneParams menuParams();

// Registers fn for the frame event; 0 when the hub has no frame functions.
FrameListenerToken addFrameListener(std::function<void(const eng::FrameEvent&)> fn,
                                    const std::string& label);
void removeFrameListener(FrameListenerToken token, const std::string& label);

// Sounds through the hub (silent while muted); the channel, 0 when nothing played.
int playSound(const eng::Sound& sound, const eng::PlayOptions& options = {});
bool isMute();
// The hub's sound switch (the menu's too); never saved.
void setMute(bool mute);
void logEvent(const std::string& name, const eng::AnalyticsParams& params = {});

// The runner's pause and resume on the hub: they leave it when this goes.
struct PauseResumeInstall {
  HubToken pause;
  HubToken resume;
};
// Puts the runner's pause and resume on the hub.
PauseResumeInstall installPauseResume(std::function<bool(const eng::TouchEvent*)> pause,
                                      std::function<void()> resume);

}  // namespace runner_hub

}  // namespace game
