/*
 * Turns a possibly empty draw into a callable one.
 */
#include "actors/random_draw.h"

#include <utility>

#include "engine/app/app.h"
#include "engine/util/random.h"

namespace game {

std::int64_t appDraw(std::int64_t n) {
  eng::App* app = eng::App::get();
  return app == nullptr ? 1 : app->service<eng::Random>().upTo(n);
}

RandomDraw drawOrApp(RandomDraw draw) {
  // appDraw looks the app up at each draw, so none need exist yet here.
  return draw ? std::move(draw) : RandomDraw(appDraw);
}

}  // namespace game
