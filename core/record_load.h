// The load sequence of the two saved records: at the menu's first show and again when the
// Android sign-in completes, each record is read from its best copy and installed in the hub,
// an older game record is completed, and the screens that follow the records hear of it.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace eng {
class App;
}

namespace game {

// Installs a delivered game record (or a new one) in the hub: completion with the menu's
// relabel, the level texts, the owned-items load, the launch's count and the daily-reward check.
void loadGameData(eng::App& app, std::optional<nlohmann::json> record);

// Installs a delivered owned-items record (or an empty set): the default items, the equipped
// keys checked against it and copied into the hub, the menu hero's restart.
void loadShopData(eng::App& app, std::optional<nlohmann::json> record);

// The menu's first show: when the hub holds no game record, loads it from its source and
// defines the hub's loadAfterLogin (the sign-in reload).
void loadRecordsAtFirstShow(eng::App& app);

// Puts saveTable and loadTable on the hub (the menu scene's creation).
void installRecordFunctions(eng::App& app);

}  // namespace game
