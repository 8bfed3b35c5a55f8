// The entry chunk `main`: what the game does first on a fresh App.
#pragma once

namespace eng {
class App;
struct Notification;
}  // namespace eng

namespace game {

// Hears a notification that arrives while the game runs or that opened it: a local one (the
// high-score reminder) sets the hub's `isTropyOnHighScore`; a remote one is ignored. The payload
// is not read.
void notificationListener(const eng::Notification& notification);

// Starts the game: hides the status bar, installs the notification listener (handing it the
// notification the app was opened from, if any), registers the game's scenes and goes to the
// scene "menu". Call it once, before the app's first frame.
void startGame(eng::App& app);

}  // namespace game
