// Back as the shop and the prize-ball packs screen draw it: the empty menu button with the
// translated "Back", a quarter of the screen wide, at the real screen's left edge 20 units from
// the top, with the back arrow over its left end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/widget/button.h"

namespace eng {
class App;
}

namespace game {

// Inserts Back and its arrow into view (Back first) and gives the button; `name` is its name
// for taps, `action` runs when it is released. Relabel it with setLabel when the language
// changes.
std::shared_ptr<eng::Button> addBackButton(eng::Group& view, const eng::App& app,
                                           const std::string& name, std::function<void()> action);

}  // namespace game
