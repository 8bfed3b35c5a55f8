#include "core/commonData.h"

namespace game {

namespace {

// Made on first use, so any module may ask for the hub from its first moment.
CommonData& hub() {
  static CommonData data;
  return data;
}

}  // namespace

CommonData& commonData() {
  return hub();
}

void resetCommonData() {
  hub() = CommonData{};
}

}  // namespace game
