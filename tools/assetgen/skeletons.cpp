#include "tools/assetgen/skeletons.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "tools/assetgen/manifest.h"

namespace assetgen {

using nlohmann::json;

namespace {

// Keys are written with both "angle" and "value" so either spelling of the editors' layout reads
// them; times are always written, also at 0. Setting a timeline again replaces it.
struct Anim {
  json bones = json::object();
  json slots = json::object();

  void rotate(const std::string& bone, std::vector<std::pair<double, double>> keys) {
    json& tl = bones[bone]["rotate"];
    tl = json::array();
    for (auto [t, a] : keys) tl.push_back({{"time", t}, {"angle", a}, {"value", a}});
  }
  void translate(const std::string& bone, std::vector<std::tuple<double, double, double>> keys) {
    json& tl = bones[bone]["translate"];
    tl = json::array();
    for (auto [t, x, y] : keys) tl.push_back({{"time", t}, {"x", x}, {"y", y}});
  }
  void scale(const std::string& bone, std::vector<std::tuple<double, double, double>> keys) {
    json& tl = bones[bone]["scale"];
    tl = json::array();
    for (auto [t, x, y] : keys) tl.push_back({{"time", t}, {"x", x}, {"y", y}});
  }
  // A slot showing one attachment key at each time (nothing for an empty key).
  void attachment(const std::string& slot, std::vector<std::pair<double, std::string>> keys) {
    json& tl = slots[slot]["attachment"];
    tl = json::array();
    for (auto& [t, name] : keys) tl.push_back({{"time", t}, {"name", name.empty() ? json() : json(name)}});
  }
  void color(const std::string& slot, std::vector<std::pair<double, std::string>> keys) {
    json& tl = slots[slot]["color"];
    tl = json::array();
    for (auto& [t, c] : keys) tl.push_back({{"time", t}, {"color", c}});
  }
  json build() const {
    json a = json::object();
    if (!bones.empty()) a["bones"] = bones;
    if (!slots.empty()) a["slots"] = slots;
    return a;
  }
};

class RigBuilder {
 public:
  // `imageFolder` is the actor's folder for attachment pictures; empty when names are whole paths.
  RigBuilder(std::string path, std::string imageFolder)
      : path_(std::move(path)), folder_(std::move(imageFolder)) {
    doc_["skeleton"] = {{"hash", "placeholder"}, {"images", "./"}};
    doc_["bones"] = json::array({{{"name", "root"}}});
    doc_["slots"] = json::array();
    doc_["skins"] = json::object();
    doc_["animations"] = json::object();
  }

  void bone(const std::string& name, const std::string& parent, double x, double y, double rotation,
            double length = 0) {
    json b = {{"name", name}, {"parent", parent}, {"x", x}, {"y", y}, {"rotation", rotation}};
    if (length > 0) b["length"] = length;
    doc_["bones"].push_back(b);
  }
  void slot(const std::string& name, const std::string& bone, const std::string& setupKey) {
    json s = {{"name", name}, {"bone", bone}, {"color", "ffffffff"}};
    if (!setupKey.empty()) s["attachment"] = setupKey;
    doc_["slots"].push_back(s);
  }
  // A region attachment of a skin; its picture is registered unless `drawn` is false (pictures the
  // actors substitute).
  void region(const std::string& skin, const std::string& slot, const std::string& key,
              const std::string& name, double x, double y, double rotation, const PartImage& look,
              bool drawn = true) {
    json a = {{"x", x}, {"y", y}, {"rotation", rotation}, {"width", look.width}, {"height", look.height}};
    if (name != key) a["name"] = name;
    doc_["skins"][skin][slot][key] = a;
    if (drawn) {
      PartImage img = look;
      img.path = folder_ + name + ".png";
      images_.push_back(img);
    }
  }
  void animation(const std::string& name, const Anim& a) { doc_["animations"][name] = a.build(); }
  void extraImage(PartImage img) { images_.push_back(std::move(img)); }

  Rig finish(std::vector<PartImage>& images) {
    if (!doc_["skins"].contains("default")) doc_["skins"]["default"] = json::object();
    images.insert(images.end(), images_.begin(), images_.end());
    return Rig{path_, doc_};
  }

 private:
  std::string path_, folder_;
  json doc_;
  std::vector<PartImage> images_;
};

PartImage look(PartShape shape, int w, int h, Rgba fill, Rgba accent = {40, 40, 40, 255},
               std::string label = {}) {
  return PartImage{"", w, h, shape, fill, accent, std::move(label)};
}

constexpr const char* kBall = "HeroResized/WempoSkin/Ball001";

// A football player's colours.
struct Kit {
  Rgba shirt, shorts, skin, hair, shoes, socks;
};

Kit skinKit(std::size_t i) {
  static const Rgba shirts[] = {{220, 40, 40, 255},  {40, 90, 220, 255},  {250, 200, 30, 255},
                                {30, 170, 80, 255},  {150, 60, 200, 255}, {250, 130, 20, 255},
                                {240, 240, 240, 255}, {20, 20, 20, 255},  {0, 190, 200, 255}};
  static const Rgba shorts[] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {30, 30, 120, 255},
                                {255, 255, 255, 255}, {20, 20, 20, 255},   {20, 20, 20, 255},
                                {200, 20, 40, 255},   {230, 200, 40, 255}, {20, 40, 110, 255}};
  static const Rgba skins[] = {{240, 200, 160, 255}, {200, 150, 110, 255}, {140, 95, 60, 255}};
  static const Rgba hairs[] = {{60, 40, 20, 255}, {20, 20, 20, 255}, {200, 160, 60, 255}, {120, 60, 20, 255}};
  return Kit{shirts[i % 9], shorts[i % 9], skins[i % 3], hairs[i % 4], {30, 30, 30, 255}, shirts[i % 9].shade(0.8)};
}

// The shared humanoid frame: the hero, the kids, the referee and the coach stand on it, feet at
// the root, y up, facing right. `s` scales the whole figure, `legs` the legs against the body.
struct Humanoid {
  double s = 1;
  double legs = 1;
  double legLen() const { return 48 * s * legs; }
  // The legs' joint stands two leg bones over the feet; the hip bone a little above it.
  double hipY() const { return 2 * legLen() + 4 * s; }
  double torsoLen() const { return 70 * s; }
  // A picture's size in pixels: of the body, and along the legs (as long as their bones).
  int px(double v) const { return static_cast<int>(v * s + 0.5); }
  int legPx(double v) const { return static_cast<int>(v * s * legs + 0.5); }
};

// The hero and the grown-ups. The hero's kicks are placed from his shoes and head: drawn at the
// runner's 0.33 (0.3465 with the rig's own 1.05) from (117, 272), the legs' joint stands at
// y 210 and a straight leg reaches 63 units, so a swing from -25 to 85 degrees sweeps the shoe
// from the ground to well over the ball's early band, and at about 10 degrees, where a
// well-timed swing meets a ball falling through the perfect band, the shoe is under the ball's
// column (x 180).
constexpr Humanoid kGrownUp{1.3, 1.44};

void humanoidBones(RigBuilder& rig, const Humanoid& h) {
  rig.bone("Hip", "root", 0, h.hipY(), 0, 10 * h.s);
  rig.bone("LegBackTop", "Hip", -6 * h.s, -4 * h.s, -90, h.legLen());
  rig.bone("LegBackBottom", "LegBackTop", h.legLen(), 0, 0, h.legLen());
  rig.bone("LegFrontTop", "Hip", 6 * h.s, -4 * h.s, -90, h.legLen());
  rig.bone("LegFrontBottom", "LegFrontTop", h.legLen(), 0, 0, h.legLen());
  rig.bone("Torso", "Hip", 0, 6 * h.s, 90, h.torsoLen());
  rig.bone("Head", "Torso", h.torsoLen() + 2 * h.s, 0, 0, 40 * h.s);
  rig.bone("ArmBack", "Torso", h.torsoLen() - 8 * h.s, 2 * h.s, -185, 44 * h.s);
  rig.bone("ArmFront", "Torso", h.torsoLen() - 8 * h.s, -2 * h.s, -175, 44 * h.s);
  rig.bone("Ball", "root", 40 * h.s, 14 * h.s, 0);
}

// The look of a figure's head: the hero keeps his plain profile; the coach, the referee and
// the kids add a nose at the front of it, and the kids a face of their own over it.
enum class HeadLook { Plain, Nose, NoseAndFace };

// Slots in draw order.
void humanoidSlots(RigBuilder& rig, HeadLook head) {
  rig.slot("ArmBackSleeve", "ArmBack", "ArmBackSleeve");
  rig.slot("LegBackTop", "LegBackTop", "LegBackTop");
  rig.slot("LegBackBottom", "LegBackBottom", "LegBackBottom");
  rig.slot("LegBackShoe", "LegBackBottom", "LegBackShoe");
  rig.slot("BodyBottom", "Hip", "BodyBottom");
  rig.slot("LegFrontTop", "LegFrontTop", "LegFrontTop");
  rig.slot("LegFrontBottom", "LegFrontBottom", "LegFrontBottom");
  rig.slot("LegFrontShoe", "LegFrontBottom", "LegFrontShoe");
  rig.slot("BodyTop", "Torso", "BodyTop");
  rig.slot("Head", "Head", "Head");
  if (head != HeadLook::Plain) rig.slot("Nose", "Head", "Nose");
  if (head == HeadLook::NoseAndFace) rig.slot("Face", "Head", "Face");
  rig.slot("ArmFrontSleeve", "ArmFront", "ArmFrontSleeve");
  rig.slot("Ball", "Ball", "Ball001");
}

// One skin's attachments: `prefix` + part name is the whole image path of each.
void humanoidSkin(RigBuilder& rig, const std::string& skin, const std::string& prefix, const Kit& k,
                  const Humanoid& h, HeadLook head) {
  double s = h.s;
  auto px = [&](double v) { return h.px(v); };
  auto legPx = [&](double v) { return h.legPx(v); };
  // Each attachment is turned back upright against its bone's setup angle.
  rig.region(skin, "LegBackTop", "LegBackTop", prefix + "LegBackTop", h.legLen() / 2, 0, 90,
             look(PartShape::Box, px(18), legPx(54), k.shorts.shade(0.85), k.skin.shade(0.6)));
  rig.region(skin, "LegBackBottom", "LegBackBottom", prefix + "LegBackBottom", h.legLen() / 2, 0, 90,
             look(PartShape::Box, px(16), legPx(52), k.socks.shade(0.85), k.socks.shade(0.5)));
  rig.region(skin, "LegBackShoe", "LegBackShoe", prefix + "LegBackShoe", h.legLen() + 2 * s, 6 * s, 90,
             look(PartShape::Shoe, px(34), px(16), k.shoes, {230, 230, 230, 255}));
  rig.region(skin, "BodyBottom", "BodyBottom", prefix + "BodyBottom", 0, -2 * s, 0,
             look(PartShape::Box, px(44), px(30), k.shorts, k.shorts.shade(0.5)));
  rig.region(skin, "LegFrontTop", "LegFrontTop", prefix + "LegFrontTop", h.legLen() / 2, 0, 90,
             look(PartShape::Box, px(18), legPx(54), k.skin, k.skin.shade(0.6)));
  rig.region(skin, "LegFrontBottom", "LegFrontBottom", prefix + "LegFrontBottom", h.legLen() / 2, 0, 90,
             look(PartShape::Box, px(16), legPx(52), k.socks, k.socks.shade(0.5)));
  rig.region(skin, "LegFrontShoe", "LegFrontShoe", prefix + "LegFrontShoe", h.legLen() + 2 * s, 6 * s, 90,
             look(PartShape::Shoe, px(34), px(16), k.shoes, {255, 255, 255, 255}));
  rig.region(skin, "BodyTop", "BodyTop", prefix + "BodyTop", h.torsoLen() / 2, 0, -90,
             look(PartShape::Box, px(46), px(70), k.shirt, k.shirt.shade(0.5)));
  rig.region(skin, "Head", "Head", prefix + "Head", 22 * s, 0, -90,
             look(PartShape::Head, px(50), px(54), k.skin, k.hair));
  // The head picture (50 x 54, centred 22 up the head bone) looks right: its eye stands at 70 %
  // of its width, a little under the middle, its mouth below and in front of it. Along the bone
  // is up the figure, and -y is the side it faces.
  if (head != HeadLook::Plain) {
    // A nose on the front edge, between the eye and the mouth.
    rig.region(skin, "Nose", "Nose", prefix + "Nose", 14 * s, -23 * s, -90,
               look(PartShape::Disc, px(13), px(13), k.skin, k.skin.shade(0.6)));
  }
  if (head == HeadLook::NoseAndFace) {
    // A face turned three quarters to the front: its right eye lies on the head's own eye and
    // its mouth along the head's mouth, its left eye in the middle of the head.
    rig.region(skin, "Face", "Face", prefix + "Face", 16 * s, -2 * s, -90,
               look(PartShape::Face, px(40), px(35), {30, 30, 30, 255}, {200, 40, 40, 255}));
  }
  rig.region(skin, "ArmBackSleeve", "ArmBackSleeve", prefix + "ArmBackSleeve", 22 * s, 0, 95,
             look(PartShape::Box, px(16), px(48), k.shirt.shade(0.8), k.skin.shade(0.8)));
  rig.region(skin, "ArmFrontSleeve", "ArmFrontSleeve", prefix + "ArmFrontSleeve", 22 * s, 0, 85,
             look(PartShape::Box, px(16), px(48), k.shirt, k.skin));
}

// The ball the four humanoid files share; every actor substitutes its picture.
void sharedBall(RigBuilder& rig, const Humanoid& h) {
  rig.region("default", "Ball", "Ball001", kBall, 0, 14 * h.s, 0,
             look(PartShape::Ball, static_cast<int>(28 * h.s), static_cast<int>(28 * h.s), {255, 255, 255, 255}),
             false);
}

// Legs swinging in opposition over one cycle of `d` seconds.
Anim gait(double d, double swing, double bob, double lean) {
  Anim a;
  double q = d / 4;
  a.rotate("LegFrontTop", {{0, swing}, {2 * q, -swing}, {d, swing}});
  a.rotate("LegBackTop", {{0, -swing}, {2 * q, swing}, {d, -swing}});
  a.rotate("LegFrontBottom", {{0, 0}, {q, -swing * 1.4}, {2 * q, -swing * 0.4}, {3 * q, -5}, {d, 0}});
  a.rotate("LegBackBottom", {{0, -swing * 0.4}, {q, -5}, {2 * q, 0}, {3 * q, -swing * 1.4}, {d, -swing * 0.4}});
  a.rotate("ArmFront", {{0, -swing * 0.8}, {2 * q, swing * 0.8}, {d, -swing * 0.8}});
  a.rotate("ArmBack", {{0, swing * 0.8}, {2 * q, -swing * 0.8}, {d, swing * 0.8}});
  a.rotate("Torso", {{0, lean}, {d, lean}});
  a.translate("Hip", {{0, 0, 0}, {q, 0, bob}, {2 * q, 0, 0}, {3 * q, 0, bob}, {d, 0, 0}});
  return a;
}

// The kick's rotation of the kicking leg on top of the runner's angle: the leg swings from
// -10 to 100 degrees, so that the shoe, near the hip's height at the swing's second to fourth
// frames, stands under the ball's column as a well-timed swing meets the falling ball.
constexpr double kKickLegTurn = 15;

// Dribbling on one leg over a cycle of `d` seconds: the kicking leg (`frontKicks`: the right,
// else the left) is held straight and turned by kKickLegTurn, so that its shoe goes only where
// the runner's angle puts it, whatever point of the stride the kick starts at; the other leg
// hops under the body, the arms balance and the hip keeps its height.
Anim dribble(double d, double hop, double lean, bool frontKicks) {
  Anim a;
  const std::string kick = frontKicks ? "LegFront" : "LegBack";
  const std::string stand = frontKicks ? "LegBack" : "LegFront";
  a.rotate(kick + "Top", {{0, kKickLegTurn}, {d, kKickLegTurn}});
  a.rotate(kick + "Bottom", {{0, 0}, {d, 0}});
  a.rotate(stand + "Top", {{0, -hop}, {d / 2, hop * 0.5}, {d, -hop}});
  a.rotate(stand + "Bottom", {{0, -hop * 0.6}, {d / 2, -hop * 1.2}, {d, -hop * 0.6}});
  a.rotate("ArmFront", {{0, 35}, {d / 2, 50}, {d, 35}});
  a.rotate("ArmBack", {{0, -35}, {d / 2, -50}, {d, -35}});
  a.rotate("Torso", {{0, lean}, {d, lean}});
  return a;
}

Anim idle(double d, double sway) {
  Anim a;
  a.rotate("Torso", {{0, 0}, {d / 2, sway}, {d, 0}});
  a.rotate("Head", {{0, 0}, {d / 2, -sway * 1.5}, {d, 0}});
  a.rotate("ArmFront", {{0, 0}, {d / 2, sway * 2}, {d, 0}});
  a.rotate("ArmBack", {{0, 0}, {d / 2, -sway * 2}, {d, 0}});
  a.translate("Hip", {{0, 0, 0}, {d / 2, 0, -2}, {d, 0, 0}});
  return a;
}

// The hero: the bones the kick posing names, one skin per catalog skin, every animation the rig
// plays. The jumps last 1.3 s: played 1.3 times faster they take 1000 ms, and the feet are back
// on the ground by 0.9 s (700 ms real), before the 300 ms the runner allows for landing.
Rig heroRig(std::vector<PartImage>& images) {
  RigBuilder rig("jsons/Hero.json", "");
  const Humanoid& h = kGrownUp;
  humanoidBones(rig, h);
  humanoidSlots(rig, HeadLook::Plain);
  sharedBall(rig, h);
  for (std::size_t i = 0; i < kSkins.size(); ++i) {
    std::string skin(kSkins[i]);
    std::string prefix = "HeroResized/" + skin + "Skin/";
    Kit kit = skinKit(i);
    humanoidSkin(rig, skin, prefix, kit, h, HeadLook::Plain);
    // The menu rigs draw a front-facing shirt and shin of their own.
    PartImage top = look(PartShape::Box, h.px(46), h.px(70), kit.shirt, kit.shirt.shade(0.5), std::to_string(i + 1));
    top.path = prefix + "BodyTop_Menu.png";
    rig.extraImage(top);
    PartImage shin = look(PartShape::Box, h.px(16), h.legPx(52), kit.socks.shade(1.2), kit.socks.shade(0.5));
    shin.path = prefix + "LegFrontBottom_Menu.png";
    rig.extraImage(shin);
  }

  rig.animation("MenuIdle", idle(2.0, 2));
  rig.animation("Walk", gait(0.8, 25, 3, -3));
  rig.animation("Run", gait(0.6, 40, 5, -9));
  rig.animation("DribbleRight", dribble(0.8, 12, -6, true));
  rig.animation("DribbleLeft", dribble(0.8, 12, -6, false));
  rig.animation("DribbleRunRight", dribble(0.6, 18, -10, true));
  rig.animation("DribbleRunLeft", dribble(0.6, 18, -10, false));

  auto jump = [](bool flip) {
    Anim a;
    // The hip rises about as high as the runner's hero body (78 units at the runner's 0.33),
    // so a header reaches a ball held over the hero's head.
    a.translate("Hip", {{0, 0, 0}, {0.15, 0, -12}, {0.45, 0, 230}, {0.7, 0, 180}, {0.9, 0, 0},
                        {1.05, 0, -10}, {1.3, 0, 0}});
    a.rotate("LegFrontTop", {{0, 0}, {0.15, 30}, {0.45, 45}, {0.8, 20}, {0.9, 0}, {1.05, 25}, {1.3, 0}});
    a.rotate("LegFrontBottom", {{0, 0}, {0.15, -50}, {0.45, -70}, {0.8, -20}, {0.9, 0}, {1.05, -45}, {1.3, 0}});
    a.rotate("LegBackTop", {{0, 0}, {0.15, 30}, {0.45, 60}, {0.8, 15}, {0.9, 0}, {1.05, 25}, {1.3, 0}});
    a.rotate("LegBackBottom", {{0, 0}, {0.15, -50}, {0.45, -90}, {0.8, -20}, {0.9, 0}, {1.05, -45}, {1.3, 0}});
    a.rotate("ArmFront", {{0, 0}, {0.15, -20}, {0.45, 140}, {0.9, 30}, {1.3, 0}});
    a.rotate("ArmBack", {{0, 0}, {0.15, -20}, {0.45, 120}, {0.9, 30}, {1.3, 0}});
    if (flip) {
      // A forward somersault in quarter turns, so each step is the short way round.
      a.rotate("Hip", {{0, 0}, {0.25, 0}, {0.4, -90}, {0.55, -180}, {0.7, -270}, {0.85, -360}, {1.3, -360}});
    }
    return a;
  };
  rig.animation("Jump", jump(false));
  rig.animation("Jump3", jump(true));

  auto fall = [](double dir) {
    Anim a;
    a.rotate("Hip", {{0, 0}, {0.3, 45 * dir}, {0.6, 90 * dir}, {1.2, 90 * dir}});
    a.translate("Hip", {{0, 0, 0}, {0.3, 10 * -dir, -20}, {0.6, 25 * -dir, -68}, {1.2, 30 * -dir, -72}});
    a.rotate("ArmFront", {{0, 0}, {0.3, 120}, {0.6, 160}, {1.2, 170}});
    a.rotate("ArmBack", {{0, 0}, {0.3, 100}, {0.6, 150}, {1.2, 160}});
    a.rotate("LegFrontBottom", {{0, 0}, {0.6, -40}, {1.2, -10}});
    a.rotate("Head", {{0, 0}, {0.6, 20 * dir}, {1.2, 10 * dir}});
    return a;
  };
  rig.animation("FallRollOver", fall(-1));
  rig.animation("FallRollOver2", fall(1));

  Anim bummer1;
  bummer1.rotate("Head", {{0, -10}, {0.4, 12}, {0.8, -10}, {1.2, 12}, {1.6, -10}});
  bummer1.rotate("Torso", {{0, -12}, {1.6, -12}});
  bummer1.rotate("ArmFront", {{0, 5}, {0.8, -5}, {1.6, 5}});
  bummer1.rotate("ArmBack", {{0, -5}, {0.8, 5}, {1.6, -5}});
  bummer1.translate("Hip", {{0, 0, -4}, {0.8, 0, -7}, {1.6, 0, -4}});
  rig.animation("Bummer01", bummer1);
  Anim bummer2;
  bummer2.translate("Hip", {{0, 0, 0}, {0.5, 0, -30}, {1.0, -5, -55}, {1.5, -5, -55}});
  bummer2.rotate("LegFrontTop", {{0, 0}, {1.0, 80}, {1.5, 80}});
  bummer2.rotate("LegBackTop", {{0, 0}, {1.0, 70}, {1.5, 70}});
  bummer2.rotate("LegFrontBottom", {{0, 0}, {1.0, -80}, {1.5, -80}});
  bummer2.rotate("LegBackBottom", {{0, 0}, {1.0, -70}, {1.5, -70}});
  bummer2.rotate("Torso", {{0, 0}, {1.0, -20}, {1.5, -25}});
  bummer2.rotate("Head", {{0, 0}, {1.0, -20}, {1.5, -25}});
  rig.animation("Bummer02", bummer2);

  // Menu juggling: a kick up from the foot, from the knee, and a header.
  // The ball's places are drawn for a figure of the plain frame's size, and follow the hero's.
  auto juggle = [s = h.s, legs = h.legs](double d, double lift, double ballX, double ballY,
                                          bool header) {
    ballX *= s;
    ballY *= header ? s * legs * 0.9 : s * legs;
    Anim a = idle(d, 1);
    a.bones.erase("ArmFront");
    a.rotate("LegFrontTop", {{0, 0}, {0.25, header ? 10 : lift}, {0.5, 0}, {d, 0}});
    a.rotate("LegFrontBottom", {{0, 0}, {0.25, header ? 0 : -lift * 0.8}, {0.5, 0}, {d, 0}});
    a.translate("Ball", {{0, 0, 0}, {0.25, 0, 10}, {d / 2, ballX, ballY}, {d - 0.25, 0, 10}, {d, 0, 0}});
    a.rotate("Ball", {{0, 0}, {d / 4, -90}, {d / 2, -180}, {3 * d / 4, -270}, {d, -360}});
    if (header) a.rotate("Head", {{0, 0}, {d / 2 - 0.1, 10}, {d / 2, -15}, {d / 2 + 0.2, 0}, {d, 0}});
    a.rotate("ArmFront", {{0, 0}, {d / 2, 30}, {d, 0}});
    return a;
  };
  rig.animation("MenuDribble", juggle(1.6, 40, -10, 90, false));
  rig.animation("MenuDribble2", juggle(1.6, 70, -25, 60, false));
  rig.animation("MenuDribble3", juggle(2.0, 20, -40, 200, true));
  return rig.finish(images);
}

Rig kidsRig(std::vector<PartImage>& images) {
  RigBuilder rig("jsons/Enemy.json", "");
  Humanoid h{0.75};
  humanoidBones(rig, h);
  humanoidSlots(rig, HeadLook::NoseAndFace);
  sharedBall(rig, h);
  for (int n = 1; n <= 6; ++n) {
    std::string skin = "BadGuy0" + std::to_string(n);
    humanoidSkin(rig, skin, "Kids/" + skin + "/", skinKit(static_cast<std::size_t>(n + 2)), h,
                 HeadLook::NoseAndFace);
  }
  Anim crouch;
  crouch.translate("Hip", {{0, 0, -28}, {0.5, 0, -24}, {1.0, 0, -28}});
  crouch.rotate("LegFrontTop", {{0, 60}, {1.0, 60}});
  crouch.rotate("LegBackTop", {{0, 50}, {1.0, 50}});
  crouch.rotate("LegFrontBottom", {{0, -110}, {0.5, -100}, {1.0, -110}});
  crouch.rotate("LegBackBottom", {{0, -100}, {0.5, -90}, {1.0, -100}});
  crouch.rotate("Torso", {{0, -20}, {0.5, -15}, {1.0, -20}});
  crouch.rotate("ArmFront", {{0, 40}, {0.5, 60}, {1.0, 40}});
  crouch.rotate("ArmBack", {{0, 30}, {0.5, 50}, {1.0, 30}});
  rig.animation("EnemyCrouch", crouch);
  Anim crouch2 = crouch;
  crouch2.bones.erase("ArmFront");
  crouch2.bones.erase("ArmBack");
  crouch2.rotate("ArmFront", {{0, 90}, {0.5, 110}, {1.0, 90}});
  crouch2.rotate("ArmBack", {{0, 80}, {0.5, 100}, {1.0, 80}});
  crouch2.rotate("Head", {{0, 0}, {0.25, 10}, {0.75, -10}, {1.0, 0}});
  rig.animation("EnemyCrouch2", crouch2);
  rig.animation("EnemyStand", idle(1.2, 4));
  Anim slide;
  slide.translate("Hip", {{0, 0, -45}, {0.4, 4, -47}, {0.8, 0, -45}});
  slide.rotate("Torso", {{0, 35}, {0.4, 30}, {0.8, 35}});
  slide.rotate("LegFrontTop", {{0, 80}, {0.4, 75}, {0.8, 80}});
  slide.rotate("LegFrontBottom", {{0, 0}, {0.8, 0}});
  slide.rotate("LegBackTop", {{0, 30}, {0.8, 30}});
  slide.rotate("LegBackBottom", {{0, -90}, {0.8, -90}});
  slide.rotate("ArmBack", {{0, -40}, {0.4, -50}, {0.8, -40}});
  rig.animation("EnemySlide", slide);
  Anim tall;
  tall.translate("Hip", {{0, 0, 0}, {0.5, 0, 8}, {1.0, 0, 0}});
  tall.rotate("ArmFront", {{0, 170}, {0.25, 150}, {0.5, 170}, {0.75, 150}, {1.0, 170}});
  tall.rotate("ArmBack", {{0, 160}, {0.25, 180}, {0.5, 160}, {0.75, 180}, {1.0, 160}});
  tall.rotate("LegFrontBottom", {{0, 0}, {0.5, -8}, {1.0, 0}});
  rig.animation("EnemyTall", tall);
  return rig.finish(images);
}

Rig officialRig(std::vector<PartImage>& images, const std::string& path, const std::string& skin,
                const std::string& folder, const Kit& kit, bool catches) {
  RigBuilder rig(path, "");
  const Humanoid& h = kGrownUp;
  humanoidBones(rig, h);
  humanoidSlots(rig, HeadLook::Nose);
  sharedBall(rig, h);
  humanoidSkin(rig, skin, folder, kit, h, HeadLook::Nose);
  rig.animation("Run", gait(0.6, 38, 5, -8));
  rig.animation("EnemyStand", idle(1.2, 3));
  if (catches) {
    Anim grab;
    grab.rotate("ArmFront", {{0, 0}, {0.3, 95}, {0.6, 80}, {1.0, 85}});
    grab.rotate("ArmBack", {{0, 0}, {0.3, 100}, {0.6, 85}, {1.0, 90}});
    grab.rotate("Torso", {{0, 0}, {0.3, -20}, {1.0, -15}});
    grab.translate("Hip", {{0, 0, 0}, {0.3, 15, -5}, {1.0, 20, -5}});
    grab.rotate("LegFrontTop", {{0, 0}, {0.3, 30}, {1.0, 25}});
    grab.rotate("LegBackTop", {{0, 0}, {0.3, -20}, {1.0, -20}});
    rig.animation("EnemyCatch", grab);
  }
  return rig.finish(images);
}

// A prop figure with its pictures in the actor's folder: one bone per part, each with one slot.
struct Prop {
  std::string slot;
  PartImage look;
  double x = 0, y = 0, rotation = 0;
  bool visible = true;  // shown in the setup pose
};

RigBuilder propRig(const std::string& path, const std::string& folder, const std::vector<Prop>& props,
                   const std::string& skin = "default") {
  RigBuilder rig(path, folder);
  for (const Prop& p : props) {
    rig.bone(p.slot, "root", p.x, p.y, p.rotation);
    rig.slot(p.slot, p.slot, p.visible ? p.slot : "");
    rig.region(skin, p.slot, p.slot, p.slot, 0, 0, 0, p.look);
  }
  return rig;
}

// Pops a part in: scale from 0 to an overshoot and back to 1.
Anim popIn(const std::string& bone, double t0, double d) {
  Anim a;
  a.scale(bone, {{0, 0, 0}, {t0, 0, 0}, {t0 + d * 0.6, 1.2, 1.2}, {t0 + d, 1, 1}});
  return a;
}

void merge(Anim& into, const Anim& from) {
  for (auto& [k, v] : from.bones.items()) {
    for (auto& [kind, tl] : v.items()) into.bones[k][kind] = tl;
  }
  for (auto& [k, v] : from.slots.items()) {
    for (auto& [kind, tl] : v.items()) into.slots[k][kind] = tl;
  }
}

const Rgba kGold{255, 200, 40, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kDark{40, 40, 40, 255};

std::vector<Rig> buildRigs(std::vector<PartImage>& images) {
  std::vector<Rig> out;
  out.push_back(heroRig(images));
  out.push_back(kidsRig(images));
  out.push_back(officialRig(images, "ars.json", "BadGuy01", "Referee/",
                            Kit{{20, 20, 20, 255}, {20, 20, 20, 255}, {230, 190, 150, 255},
                                {40, 30, 20, 255}, {10, 10, 10, 255}, {20, 20, 20, 255}},
                            true));
  out.push_back(officialRig(images, "Coach.json", "Coach", "Coach/",
                            Kit{{30, 60, 160, 255}, {30, 60, 160, 255}, {220, 170, 130, 255},
                                {150, 150, 150, 255}, {240, 240, 240, 255}, {30, 60, 160, 255}},
                            false));

  {  // The coach's speech bubble: a gold star after a perfect kick, a cross after a poor one.
    RigBuilder rig = propRig("Bubble/CoachBubble.json", "Bubble/",
                             {{"Bubble", look(PartShape::Badge, 90, 70, kWhite, kDark), 0, 60},
                              {"Good", look(PartShape::Star, 50, 48, kGold, {150, 100, 0, 255}), 0, 60, 0, false},
                              {"Bad", look(PartShape::Badge, 50, 40, {220, 50, 50, 255}, kDark, "X"), 0, 64, 0, false}});
    for (const char* which : {"Good", "Bad"}) {
      Anim a = popIn("Bubble", 0, 0.3);
      merge(a, popIn(which, 0.15, 0.3));
      a.attachment(which, {{0, which}});
      a.scale("Bubble", {{0, 0, 0}, {0.18, 1.2, 1.2}, {0.3, 1, 1}, {1.2, 1, 1}, {1.5, 0, 0}});
      a.scale(which, {{0, 0, 0}, {0.15, 0, 0}, {0.33, 1.2, 1.2}, {0.45, 1, 1}, {1.2, 1, 1}, {1.5, 0, 0}});
      rig.animation(std::string(which) + "In", a);
    }
    out.push_back(rig.finish(images));
  }
  {  // The flying obstacle: a water robot with a spinning rotor.
    RigBuilder rig = propRig("WaterBot/WaterBot.json", "WaterBot/",
                             {{"Body", look(PartShape::Robot, 200, 150, {90, 160, 230, 255}, kDark), 0, 0},
                              {"Rotor", look(PartShape::Box, 180, 16, {200, 200, 200, 255}, kDark), 0, 85}});
    Anim a;
    a.translate("Body", {{0, 0, 0}, {0.5, 0, 10}, {1.0, 0, 0}, {1.5, 0, 10}, {2.0, 0, 0}});
    a.translate("Rotor", {{0, 0, 0}, {0.5, 0, 10}, {1.0, 0, 0}, {1.5, 0, 10}, {2.0, 0, 0}});
    a.scale("Rotor", {{0, 1, 1}, {0.125, 0.2, 1}, {0.25, 1, 1}, {0.375, 0.2, 1}, {0.5, 1, 1}, {0.625, 0.2, 1},
                      {0.75, 1, 1}, {0.875, 0.2, 1}, {1.0, 1, 1}, {1.125, 0.2, 1}, {1.25, 1, 1},
                      {1.375, 0.2, 1}, {1.5, 1, 1}, {1.625, 0.2, 1}, {1.75, 1, 1}, {1.875, 0.2, 1}, {2.0, 1, 1}});
    rig.animation("Idel", a);
    out.push_back(rig.finish(images));
  }
  {  // The goal: a frame with its net; a goal flashes a "GOAL" sign.
    RigBuilder rig = propRig("Goal/Goal.json", "Goal/",
                             {{"Net", look(PartShape::Net, 280, 150, kWhite, {200, 200, 200, 255}), 0, 75},
                              {"Sign", look(PartShape::Badge, 160, 50, kGold, kDark, "GOAL!"), 0, 190, 0, false}});
    Anim in;
    in.scale("Net", {{0, 1, 1}, {0.5, 1.02, 0.98}, {1.0, 1, 1}});
    rig.animation("GoalIn", in);
    Anim score = popIn("Sign", 0, 0.4);
    score.attachment("Sign", {{0, "Sign"}});
    score.scale("Net", {{0, 1, 1}, {0.1, 1.08, 0.92}, {0.3, 0.97, 1.03}, {0.5, 1, 1}});
    score.translate("Sign", {{0, 0, 0}, {0.4, 0, 10}, {1.2, 0, 10}});
    rig.animation("Score", score);
    out.push_back(rig.finish(images));
  }
  {  // Coins (and letter coins: the actor swaps the "Coin" picture for the letter).
    RigBuilder rig = propRig("Coin.json", "Coin/",
                             {{"Coin", look(PartShape::Disc, 100, 100, kGold, {170, 120, 0, 255}, "$"), 0, 0},
                              {"Shine", look(PartShape::Star, 40, 40, {255, 255, 220, 255}, kGold), 24, 24, 0, false}});
    Anim spin;
    spin.scale("Coin", {{0, 1, 1}, {0.3, 0.15, 1}, {0.6, 1, 1}, {1.2, 1, 1}});
    rig.animation("Coin", spin);
    Anim collect;
    collect.translate("Coin", {{0, 0, 0}, {0.5, 0, 60}});
    collect.scale("Coin", {{0, 1, 1}, {0.2, 1.3, 1.3}, {0.5, 0, 0}});
    collect.attachment("Shine", {{0, "Shine"}});
    collect.scale("Shine", {{0, 0.5, 0.5}, {0.25, 1.5, 1.5}, {0.5, 0, 0}});
    collect.rotate("Shine", {{0, 0}, {0.25, 90}, {0.5, 180}});
    rig.animation("Collect", collect);
    out.push_back(rig.finish(images));
  }
  {  // The fireball pick-up.
    RigBuilder rig = propRig("KickBooster.json", "Blue/",
                             {{"Flame", look(PartShape::Flame, 90, 110, {60, 140, 255, 255}, {200, 230, 255, 255}), -10, 10},
                              {"Fireball", look(PartShape::Disc, 70, 70, {40, 90, 230, 255}, kWhite, "F"), 0, 0}});
    Anim burn;
    burn.scale("Flame", {{0, 1, 1}, {0.25, 1.1, 0.9}, {0.5, 0.95, 1.1}, {0.75, 1.05, 0.95}, {1.0, 1, 1}});
    burn.rotate("Fireball", {{0, 0}, {0.5, -180}, {1.0, -360}});
    rig.animation("animation", burn);
    Anim collect;
    collect.scale("Flame", {{0, 1, 1}, {0.5, 0, 0}});
    collect.scale("Fireball", {{0, 1, 1}, {0.2, 1.4, 1.4}, {0.5, 0, 0}});
    collect.translate("Fireball", {{0, 0, 0}, {0.5, 0, 50}});
    rig.animation("Collect", collect);
    out.push_back(rig.finish(images));
  }
  {  // Praise words and the 3-2-1 resume countdown (3 s; the actor plays it 1.5 times faster).
    std::vector<Prop> props;
    for (const char* w : {"Amazing", "Superb", "Wow", "Nice"}) {
      props.push_back({w, look(PartShape::Badge, 600, 160, kGold, {120, 60, 0, 255}, std::string(w) + "!"), 0, 0, 0, false});
    }
    for (const char* n : {"3", "2", "1"}) {
      props.push_back({std::string("Count") + n, look(PartShape::Disc, 200, 200, kWhite, {30, 90, 200, 255}, n), 0, 0, 0, false});
    }
    RigBuilder rig = propRig("Comments/comments.json", "Comments/", props);
    const std::pair<const char*, double> words[] = {{"Amazing", 1.5}, {"Superb", 1.5}, {"Wow", 1.2}, {"Nice", 1.2}};
    for (auto [w, d] : words) {
      Anim a = popIn(w, 0, 0.3);
      a.attachment(w, {{0, w}});
      a.scale(w, {{0, 0, 0}, {0.18, 1.2, 1.2}, {0.3, 1, 1}, {d - 0.3, 1, 1}, {d, 0, 0}});
      a.rotate(w, {{0, -10}, {0.3, 0}, {d, 0}});
      rig.animation(w, a);
    }
    Anim resume;
    resume.attachment("Count3", {{0, "Count3"}, {1.0, ""}});
    resume.attachment("Count2", {{0, ""}, {1.0, "Count2"}, {2.0, ""}});
    resume.attachment("Count1", {{0, ""}, {2.0, "Count1"}, {3.0, ""}});
    for (auto [name, t0] : {std::pair{"Count3", 0.0}, std::pair{"Count2", 1.0}, std::pair{"Count1", 2.0}}) {
      resume.scale(name, {{0, 0, 0}, {t0, 0.3, 0.3}, {t0 + 0.3, 1.1, 1.1}, {t0 + 0.9, 1, 1}, {t0 + 1.0, 0.6, 0.6}, {3.0, 0, 0}});
    }
    rig.animation("Resume", resume);
    out.push_back(rig.finish(images));
  }
  {  // Reward bursts: coins flying out of a point, and a trophy rising in a ring of stars.
    auto burst = [&](const std::string& path, int coins, bool trophy) {
      std::vector<Prop> props;
      if (trophy) props.push_back({"Trophy", look(PartShape::Trophy, 160, 180, kGold, {150, 100, 0, 255}), 0, 0});
      for (int i = 1; i <= coins; ++i) {
        props.push_back({"Coin" + std::to_string(i), look(PartShape::Disc, 60, 60, kGold, {170, 120, 0, 255}, "$"), 0, 0});
      }
      props.push_back({"Star", look(PartShape::Star, 80, 80, {255, 255, 200, 255}, kGold), 0, 0});
      RigBuilder rig(path, "Coin/");
      for (const Prop& p : props) {
        rig.bone(p.slot, "root", 0, 0, 0);
        rig.slot(p.slot, p.slot, p.slot);
        // The coins share one picture.
        std::string name = p.slot.rfind("Coin", 0) == 0 ? "SplashCoin" : (p.slot == "Star" ? "SplashStar" : "Trophy");
        rig.region("default", p.slot, p.slot, name, 0, 0, 0, p.look);
      }
      Anim a;
      double d = trophy ? 1.6 : 1.0;
      for (int i = 1; i <= coins; ++i) {
        double ang = (i - 1) * 6.2831853 / coins;
        double r = trophy ? 160 : (coins > 6 ? 150 : 100);
        a.translate("Coin" + std::to_string(i), {{0, 0, 0}, {d * 0.5, r * std::cos(ang), r * std::sin(ang)},
                                                  {d, r * 1.2 * std::cos(ang), r * 1.2 * std::sin(ang) - 60}});
        a.scale("Coin" + std::to_string(i), {{0, 0.3, 0.3}, {d * 0.3, 1, 1}, {d * 0.8, 1, 1}, {d, 0, 0}});
      }
      a.scale("Star", {{0, 0, 0}, {d * 0.2, 2, 2}, {d * 0.6, 1.5, 1.5}, {d, 0, 0}});
      a.rotate("Star", {{0, 0}, {d / 2, 90}, {d, 180}});
      if (trophy) {
        a.translate("Trophy", {{0, 0, -40}, {0.4, 0, 20}, {1.2, 0, 20}, {1.6, 0, 40}});
        a.scale("Trophy", {{0, 0, 0}, {0.4, 1.2, 1.2}, {0.6, 1, 1}, {1.3, 1, 1}, {1.6, 0, 0}});
      }
      rig.animation("animation", a);
      out.push_back(rig.finish(images));
    };
    burst("Coin/CoinSplashSmall.json", 5, false);
    burst("Coin/CoinSplasBig.json", 10, false);
    burst("Coin/TrophieReward.json", 6, true);
  }
  {  // The message pop-up's figure: a speech cloud behind the panel's texts, and the hero's face
     // peeping in at its upper left. Placed at (190, 320) at 0.55, the cloud (330 x 218 units)
     // spans x 25 to 355 and y 54 to 272: it holds the 300-unit body text at y 225, the terms
     // link at y 180 and the lesson pictures, header and logo above, and tucks under the OK
     // button at y 280. The face (62 x 68 units) stands at x 2 to 64 and y 84 to 152, left of
     // the header, logo and pictures, above the tapping hand over the left pad, and on the
     // screen at every window shape (the panel's x 0 is the screen's left edge on a 4:3 window).
    RigBuilder rig = propRig("BoosterMsg.json", "HeroMsg/",
                             {{"MsgCloud", look(PartShape::Badge, 600, 396, {96, 156, 214, 255}, {30, 90, 160, 255}), 0, 285},
                              {"MsgHero", look(PartShape::Head, 112, 124, {240, 200, 160, 255}, {60, 40, 20, 255}), -286, 367}});
    // The face's nose rides on it (the head picture looks right, towards the cloud).
    rig.bone("MsgNose", "MsgHero", 53, -10, 0);
    rig.slot("MsgNose", "MsgNose", "MsgNose");
    rig.region("default", "MsgNose", "MsgNose", "MsgNose", 0, 0, 0,
               look(PartShape::Disc, 28, 28, {240, 200, 160, 255}, {150, 110, 80, 255}));
    Anim a = popIn("MsgCloud", 0.1, 0.4);
    a.translate("MsgHero", {{0, -160, 0}, {0.35, 10, 0}, {0.5, 0, 0}, {1.0, 0, 0}});
    rig.animation("animation", a);
    out.push_back(rig.finish(images));
  }
  {  // The continue countdown: 5 to 1 inside a ring that empties once a second.
    std::vector<Prop> props = {{"Ring", look(PartShape::Ring, 300, 300, {255, 210, 40, 255}, kDark), 0, 0}};
    for (int n = 5; n >= 1; --n) {
      props.push_back({"Num" + std::to_string(n), look(PartShape::Disc, 220, 220, {30, 90, 200, 255}, kWhite, std::to_string(n)), 0, 0, 0, n == 5});
    }
    RigBuilder rig = propRig("BG/ContinueScreen.json", "BG/ContinueBtns/", props);
    Anim a;
    for (int n = 5; n >= 1; --n) {
      double t0 = 5 - n;
      std::string s = "Num" + std::to_string(n);
      if (n == 5) a.attachment(s, {{0, s}, {1.0, ""}});
      else a.attachment(s, {{0, ""}, {t0, s}, {t0 + 1, ""}});
      a.scale(s, {{0, 1, 1}, {t0, 1.3, 1.3}, {t0 + 0.25, 1, 1}, {5.0, 1, 1}});
    }
    a.rotate("Ring", {{0, 0}, {1.25, -90}, {2.5, -180}, {3.75, -270}, {5.0, -360}});
    rig.animation("CountDown", a);
    out.push_back(rig.finish(images));
  }
  {  // The tutorial finger tapping, with a ring at each touch. The figure's place is the touch:
     // the fingertip rests 20 above it and presses onto it, the hand hanging below. At the
     // runner's 0.35 over its pads at y 280 the hand (35 x 38 units) ends by y 319, inside the
     // bottom edge of the wide windows.
    RigBuilder rig = propRig("Tutorialhand/finger.json", "Tutorialhand/",
                             {{"TapRing", look(PartShape::Ring, 120, 120, kWhite, kDark), 0, 0},
                              {"Finger", look(PartShape::Finger, 100, 110, {250, 220, 190, 255}, kDark), 4, -35}});
    Anim a;
    a.translate("Finger", {{0, 0, 0}, {0.3, -4, -20}, {0.45, 0, 0}, {1.0, 0, 0}});
    a.scale("Finger", {{0, 1, 1}, {0.3, 0.92, 0.92}, {0.45, 1, 1}, {1.0, 1, 1}});
    a.scale("TapRing", {{0, 0, 0}, {0.3, 0.2, 0.2}, {0.7, 1.2, 1.2}, {1.0, 0, 0}});
    rig.animation("Tap", a);
    out.push_back(rig.finish(images));
  }
  {  // The card pack: one skin per rarity; it shakes, bursts open and fades by 2.6 s, before the
     // cards flip in at 2850 ms.
    RigBuilder rig("Packs/Pack.json", "Packs/");
    rig.bone("Pack", "root", 0, 0, 0);
    rig.bone("Flash", "root", 0, 0, 0);
    rig.slot("Flash", "Flash", "");
    rig.slot("Pack", "Pack", "Pack");
    // Each rarity shows as its number of stars; the screens write the kind's name.
    const std::tuple<const char*, Rgba, const char*, const char*> kinds[] = {
        {"Common", {80, 170, 90, 255}, "PackCommon", "1"}, {"Rare", {60, 110, 230, 255}, "PackRare", "2"},
        {"Epic", {240, 170, 20, 255}, "PackEpic", "3"}};
    for (auto& [skin, colour, name, stars] : kinds) {
      rig.region(skin, "Pack", "Pack", name, 0, 0, 0, look(PartShape::Pack, 300, 420, colour, kWhite, stars));
    }
    rig.region("default", "Flash", "Flash", "PackFlash", 0, 0, 0, look(PartShape::Star, 500, 500, {255, 255, 230, 255}, kGold));
    Anim open;
    open.rotate("Pack", {{0, 0}, {0.2, -8}, {0.4, 8}, {0.6, -10}, {0.8, 10}, {1.0, -6}, {1.2, 0}});
    open.scale("Pack", {{0, 1, 1}, {1.2, 1.1, 1.1}, {1.6, 1.4, 1.4}, {2.0, 0, 0}, {2.6, 0, 0}});
    open.attachment("Flash", {{0, ""}, {1.5, "Flash"}, {2.6, ""}});
    open.scale("Flash", {{0, 0, 0}, {1.5, 0.2, 0.2}, {1.9, 1.5, 1.5}, {2.6, 0, 0}});
    rig.animation("Open", open);
    out.push_back(rig.finish(images));
  }
  {  // The prize-ball box: empty, a ball dropping in, and the box bursting open.
    RigBuilder rig = propRig("jsons/PacksScreen.json", "PacksScreen/",
                             {{"Box", look(PartShape::Badge, 260, 160, {150, 80, 200, 255}, kWhite), 0, 80},
                              {"PrizeBall", look(PartShape::Ball, 120, 120, kWhite), 0, 260, 0, false},
                              {"Lid", look(PartShape::Box, 280, 40, {110, 50, 160, 255}, kWhite), 0, 180}});
    Anim empty;
    empty.scale("Box", {{0, 1, 1}, {0.5, 1.03, 0.97}, {1.0, 1, 1}});
    rig.animation("Empty", empty);
    Anim drop;
    drop.attachment("PrizeBall", {{0, "PrizeBall"}, {1.0, ""}});
    drop.translate("PrizeBall", {{0, 0, 340}, {0.8, 0, -140}, {1.0, 0, -160}});
    drop.scale("Box", {{0, 1, 1}, {0.8, 1, 1}, {0.9, 1.1, 0.9}, {1.0, 1, 1}});
    rig.animation("NewBall", drop);
    Anim open;
    open.translate("Lid", {{0, 0, 0}, {0.4, 0, 80}, {1.0, 40, 20}});
    open.rotate("Lid", {{0, 0}, {0.4, 30}, {1.0, 80}});
    open.attachment("PrizeBall", {{0, "PrizeBall"}});
    open.translate("PrizeBall", {{0, 0, -160}, {0.5, 0, 40}, {1.0, 0, 20}});
    rig.animation("Open", open);
    out.push_back(rig.finish(images));
  }
  {  // Promotion wings spreading behind a badge.
    RigBuilder rig = propRig("Promotion Wings/PromoWings.json", "Promotion Wings/",
                             {{"WingLeft", look(PartShape::Wing, 200, 160, kGold, {150, 100, 0, 255}), -120, 0},
                              {"WingRight", look(PartShape::Wing, 200, 160, kGold, {150, 100, 0, 255}), 120, 0},
                              {"Badge", look(PartShape::Star, 160, 160, {255, 230, 80, 255}, {150, 100, 0, 255}), 0, 0}});
    Anim a = popIn("Badge", 0, 0.4);
    a.rotate("WingLeft", {{0, -60}, {0.5, 10}, {0.7, 0}, {1.2, 0}});
    a.rotate("WingRight", {{0, 60}, {0.5, -10}, {0.7, 0}, {1.2, 0}});
    rig.animation("animation", a);
    out.push_back(rig.finish(images));
  }
  // The two ad buttons: an idle spin, a press, a drop-in and an opening.
  for (auto [path, folder] : {std::pair<const char*, const char*>{"WatchAdBtn.json", "Coin/"},
                              std::pair<const char*, const char*>{"Btns/WatchAdContinue.json", "Btns/"}}) {
    RigBuilder rig = propRig(path, folder,
                             {{"AdButton", look(PartShape::Badge, 240, 100, {60, 190, 80, 255}, kWhite), 0, 0},
                              {"AdIcon", look(PartShape::Disc, 80, 80, kWhite, {60, 190, 80, 255}, ">"), -90, 0}});
    Anim idleSpin;
    idleSpin.rotate("AdIcon", {{0, 0}, {0.5, -90}, {1.0, -180}, {1.5, -270}, {2.0, -360}});
    rig.animation("Idel", idleSpin);
    Anim down;
    down.scale("AdButton", {{0, 1, 1}, {0.15, 0.9, 0.9}, {0.3, 1, 1}});
    rig.animation("Idel_Down", down);
    Anim dropIn;
    dropIn.translate("AdButton", {{0, 0, 300}, {0.5, 0, -10}, {0.7, 0, 0}});
    dropIn.translate("AdIcon", {{0, 0, 300}, {0.5, 0, -10}, {0.7, 0, 0}});
    rig.animation("Drop", dropIn);
    Anim open = popIn("AdButton", 0, 0.5);
    rig.animation("Open", open);
    out.push_back(rig.finish(images));
  }
  return out;
}

struct Built {
  std::vector<Rig> rigs;
  std::vector<PartImage> images;
};

const Built& built() {
  static const Built b = [] {
    Built out;
    out.rigs = buildRigs(out.images);
    // Pictures shared by several figures (the reward bursts' coins) are listed once.
    std::map<std::string, PartImage> unique;
    for (PartImage& img : out.images) unique.emplace(img.path, img);
    out.images.clear();
    for (auto& [path, img] : unique) out.images.push_back(img);
    return out;
  }();
  return b;
}

}  // namespace

const std::vector<Rig>& rigs() { return built().rigs; }
const std::vector<PartImage>& rigImages() { return built().images; }

double animationDuration(const json& skeleton, const std::string& animation) {
  double end = 0;
  if (!skeleton.contains("animations") || !skeleton["animations"].contains(animation)) return -1;
  const json& a = skeleton["animations"][animation];
  for (const char* group : {"bones", "slots"}) {
    if (!a.contains(group)) continue;
    for (const auto& [name, timelines] : a[group].items()) {
      for (const auto& [kind, keys] : timelines.items()) {
        for (const json& k : keys) end = std::max(end, k.value("time", 0.0));
      }
    }
  }
  return end;
}

}  // namespace assetgen
