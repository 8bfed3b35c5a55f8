#include "engine/physics/outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/display/group.h"
#include "engine/physics/physics_world.h"
#include "tests/support/test_app.h"

using testing_support::HeadlessApp;

namespace {

// A mask of the given size whose opaque pixels are those the predicate picks.
template <typename F>
eng::AlphaMask maskOf(int w, int h, F opaque) {
  eng::AlphaMask m{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, 0)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      m.alpha[static_cast<std::size_t>(y) * w + x] = opaque(x, y) ? 255 : 0;
  }
  return m;
}

// 40 x 40 with a notch 20 wide and 20 deep cut into the middle of its top edge: a U.
eng::AlphaMask notched() {
  return maskOf(40, 40, [](int x, int y) { return !(x >= 10 && x < 30 && y < 20); });
}

double area(const std::vector<eng::Point>& p) {
  double s = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return std::abs(s) / 2;
}

bool insideConvex(const std::vector<eng::Point>& p, eng::Point q) {
  int sign = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    double c = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    int s = c > 1e-9 ? 1 : (c < -1e-9 ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

TEST(Outline, NotchedMaskGivesConvexPartsThatLeaveTheNotchOpen) {
  for (double coarseness : {0.0, 1.0, 2.0}) {
    auto parts = eng::traceOutline(notched(), coarseness);
    ASSERT_GE(parts.size(), 2u) << coarseness;
    double total = 0;
    for (const auto& part : parts) {
      EXPECT_GE(part.size(), 3u);
      EXPECT_LE(part.size(), static_cast<std::size_t>(eng::kMaxPartVertices));
      for (std::size_t i = 0; i < part.size(); ++i) {  // every corner turns the same way
        const auto& a = part[i];
        const auto& b = part[(i + 1) % part.size()];
        const auto& c = part[(i + 2) % part.size()];
        EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), -1e-9);
      }
      EXPECT_FALSE(insideConvex(part, {20, 5})) << "a part covers the notch";
      total += area(part);
    }
    EXPECT_NEAR(total, 1200, 1200 * 0.02) << coarseness;
  }
}

TEST(Outline, HolesAreFilledAndSeparateRegionsEachGetParts) {
  // A ring and a separate dot: the ring's hole is ignored, the dot has its own part.
  auto m = maskOf(30, 20, [](int x, int y) {
    bool ring = x < 20 && y < 20 && !(x >= 5 && x < 15 && y >= 5 && y < 15);
    return ring || (x >= 25 && y >= 8 && y < 12);
  });
  auto parts = eng::traceOutline(m, 0);
  double total = 0;
  for (const auto& p : parts) total += area(p);
  EXPECT_NEAR(total, 400 + 20, 1e-6);
  EXPECT_TRUE(eng::traceOutline(eng::AlphaMask{}, 2).empty());
  EXPECT_TRUE(eng::traceOutline(maskOf(5, 5, [](int, int) { return false; }), 2).empty());
}

TEST(Outline, CheckedPartsAreThoseBox2DCanTake) {
  using P = std::vector<eng::Point>;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    P points;
    std::size_t corners;  // 0: refused
  };
  P many;
  for (int i = 0; i < 12; ++i) many.push_back({std::cos(i * M_PI / 6), std::sin(i * M_PI / 6)});
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4},
      {"square with a point inside and a duplicate",
       {{0, 0}, {1, 0}, {0.5, 0.5}, {1, 1}, {1, 1}, {0, 1}},
       4},
      {"points closer than half a slop weld", {{0, 0}, {0.001, 0}, {0, 0.001}}, 0},
      {"a line", {{0, 0}, {1, 1}, {2, 2}}, 0},
      {"a sliver thinner than the weld", {{0, 0}, {1, 0}, {0.5, 0.001}}, 0},
      {"one point", {{3, 3}}, 0},
      {"twelve corners", many, 0},
      {"not a number", {{0, 0}, {1, 0}, {nan, 1}}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::checkedConvexPart(c.points).size(), c.corners) << c.what;
}

TEST(Outline, DegenerateFixturesNeverAbortAndStillMakeABody) {
  HeadlessApp h;
  auto& world = h->service<eng::PhysicsWorld>();
  auto dot = std::make_shared<const eng::AlphaMask>(
      maskOf(9, 9, [](int x, int y) { return x == 4 && y == 4; }));
  auto line =
      std::make_shared<const eng::AlphaMask>(maskOf(30, 9, [](int, int y) { return y == 4; }));
  auto blank = std::make_shared<const eng::AlphaMask>(maskOf(9, 9, [](int, int) { return false; }));
  const eng::Shape shapes[] = {
      eng::PolygonShape{{{0, 0}, {10, 10}, {20, 20}}},
      eng::PolygonShape{{{5, 5}}},
      eng::PolygonShape{},
      eng::PolygonShape{{{0, 0}, {0.01, 0}, {0, 0.01}}},
      eng::BoxShape{.width = 0, .height = 0},
      eng::BoxShape{.width = 30, .height = 0},
      eng::CircleShape{.radius = 0},
      eng::OutlineShape{.mask = dot, .cacheKey = "dot"},
      eng::OutlineShape{.mask = dot, .cacheKey = "dot", .scale = 0.01},
      eng::OutlineShape{.mask = line, .cacheKey = "line", .coarseness = 5},
      eng::OutlineShape{.mask = dot, .cacheKey = "dot", .coarseness = -3},
      eng::OutlineShape{.mask = blank},
      eng::OutlineShape{.mask = nullptr, .fallbackWidth = 20, .fallbackHeight = 10},
      eng::OutlineShape{},
  };
  int i = 0;
  for (const auto& shape : shapes) {
    auto obj = eng::Group::create();
    obj->setPosition(40.0 * i++, 0);
    auto body = world.addBody(obj, eng::BodyDef{.fixtures = {{.shape = shape}}});
    ASSERT_TRUE(body);
  }
  world.start();
  h->stepFrames(5);
  EXPECT_EQ(world.bodyCount(), std::size(shapes));
}

// True when a small sensor probe placed at (x, y) touches the body around the origin. A body of
// `earlier` is made first, far away, so that it fills the outline cache before.
bool probeTouches(const eng::OutlineShape& outline, double x, double y,
                  const std::optional<eng::OutlineShape>& earlier = std::nullopt) {
  HeadlessApp h;
  auto& world = h->service<eng::PhysicsWorld>();
  world.setGravity(0, 0);
  if (earlier) {
    auto far = eng::Group::create();
    far->setPosition(5000, 5000);
    world.addBody(
        far, eng::BodyDef{.type = eng::BodyType::Kinematic, .fixtures = {{.shape = *earlier}}});
  }
  auto target = eng::Group::create();
  world.addBody(target,
                eng::BodyDef{.type = eng::BodyType::Kinematic, .fixtures = {{.shape = outline}}});
  auto probe = eng::Group::create();
  probe->setPosition(x, y);
  world.addBody(
      probe,
      eng::BodyDef{.type = eng::BodyType::Dynamic,
                   .fixtures = {{.shape = eng::CircleShape{.radius = 0.5}, .sensor = true}}});
  bool touched = false;
  world.addContactListener([&](const eng::ContactEvent&) { touched = true; });
  world.start();
  h->stepFrames(2);
  return touched;
}

TEST(Outline, BodiesTakeTheTracedShapeOrFallBackToTheBoundingBox) {
  auto u = std::make_shared<const eng::AlphaMask>(notched());
  eng::OutlineShape traced{.mask = u, .cacheKey = "notched", .coarseness = 2};
  // The mask's centre is the body's origin: the notch spans x -10..10, y -20..0.
  EXPECT_FALSE(probeTouches(traced, 0, -12));
  EXPECT_TRUE(probeTouches(traced, -15, -12));
  EXPECT_TRUE(probeTouches(traced, 0, 12));
  // A coarseness that is not a number is the default one, and never mixes up the cache.
  eng::OutlineShape unknown = traced;
  unknown.coarseness = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(probeTouches(traced, 0, -12, unknown));
  EXPECT_FALSE(probeTouches(unknown, 0, -12));

  // A staircase of pixels touching only at their corners, at a scale where each pixel is too
  // small for Box2D: nothing valid is traced, so the body is the box around the opaque pixels.
  auto stairs =
      std::make_shared<const eng::AlphaMask>(maskOf(40, 40, [](int x, int y) { return x == y; }));
  eng::OutlineShape tiny{.mask = stairs, .cacheKey = "stairs", .coarseness = 0, .scale = 0.1};
  EXPECT_TRUE(eng::traceOutline(*stairs, 0).size() >= 40);
  EXPECT_TRUE(probeTouches(tiny, 1.5, -1.5));  // far from the diagonal, inside the 4 x 4 box
  EXPECT_FALSE(probeTouches(tiny, 4, 4));
}

}  // namespace
