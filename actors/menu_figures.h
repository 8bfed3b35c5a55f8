// The menu's animated figures: the idling hero and the hint hand made by the actors and handed to
// the menu scene through its MenuFigures service, and the coin burst of the daily reward's Claim.
#pragma once

namespace eng {
class App;
}

namespace game {

// Sets the menu's figure makers (those not already set) and the daily reward's burst on the app;
// call before the menu scene is created.
void installMenuFigures(eng::App& app);

}  // namespace game
