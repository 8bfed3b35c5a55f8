// The game's entry: sets up the first screen on a fresh App.
#pragma once

namespace eng {
class App;
}

namespace game {

// Prepares the game on the app: services, handlers and the first scene.
void startGame(eng::App& app);

}  // namespace game
