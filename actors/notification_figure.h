// The figure of the "notification" stub screen: the message pop-up actor, handed to the scene
// through its maker.
#pragma once

#include <memory>

#include "core/notification.h"

namespace eng {
class Group;
}

namespace game {

// Builds a message pop-up actor with its group inserted into the layer.
std::unique_ptr<NotificationPopUp> makeNotificationPopUp(eng::Group& layer);

}  // namespace game
