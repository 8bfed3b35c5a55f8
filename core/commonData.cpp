#include "core/commonData.h"

namespace game {

namespace {

// Made on first use, so any module may ask for the hub from its first moment.
CommonData& hub() {
  static CommonData data;
  return data;
}

// The App the hub belongs to (its serial; 0: none yet).
std::uint64_t& boundApp() {
  static std::uint64_t serial = 0;
  return serial;
}

}  // namespace

CommonData& commonData() {
  // A new App starts with an empty hub, and takes it down with it: what the hub holds points
  // into that App's services and screens.
  if (eng::App* app = eng::App::get(); app && app->serial() != boundApp()) {
    boundApp() = app->serial();
    hub() = CommonData{};
    app->addTeardownHook([serial = app->serial()] {
      if (boundApp() == serial) hub() = CommonData{};
    });
  }
  return hub();
}

void buttonSound() {
  if (const auto& click = commonData().buttonSound) click();
}

void resetCommonData() {
  hub() = CommonData{};
}

std::uint64_t nextHubInstall() {
  static std::uint64_t next = 0;
  return ++next;
}

HubToken& HubToken::operator=(HubToken&& other) noexcept {
  if (this != &other) {
    reset();
    slot_ = other.slot_;
    serial_ = other.serial_;
    clear_ = std::move(other.clear_);
    other.clear_ = nullptr;
  }
  return *this;
}

void HubToken::reset() {
  if (!clear_) return;
  auto clear = std::move(clear_);
  clear_ = nullptr;
  CommonData& data = hub();
  auto it = data.installs.find(slot_);
  if (it == data.installs.end() || it->second != serial_) return;
  data.installs.erase(it);
  clear();
}

}  // namespace game
