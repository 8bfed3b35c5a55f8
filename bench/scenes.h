// Scenes the drawing benchmarks time and the renderer comparison test draws: the display frame
// (300 small images and 50 texts in a nested tree) and a busy run frame (background, parallax,
// ground, figures, bodies, particles, a dark layer, a glow and the HUD's texts). Pictures are
// made in a folder the caller owns, which must be an asset root while the scene draws. The menu
// is the game's own, over a seeded record.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/commonData.h"
#include "core/main.h"
#include "core/record_files.h"
#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/pixels.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/particles/emitter.h"

namespace bench_scenes {

// Eight small images with an alpha edge, like the game's icons and obstacles ("images/b0.png"..).
inline void writeIconImages(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "images");
  for (int k = 0; k < 8; ++k) {
    eng::PixelImage img{64, 64, std::vector<std::uint8_t>(64 * 64 * 4)};
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        std::uint8_t* p = img.at(x, y);
        p[0] = static_cast<std::uint8_t>(30 * k);
        p[1] = static_cast<std::uint8_t>(x * 4);
        p[2] = static_cast<std::uint8_t>(y * 4);
        int dx = x - 32, dy = y - 32;
        p[3] = dx * dx + dy * dy < 900 ? 255 : 0;
      }
    }
    eng::writePng(img, dir / "images" / ("b" + std::to_string(k) + ".png"));
  }
}

// Ten groups of three nested levels; the leaves hold 30 images and 5 texts each. Turned, every
// image and group is rotated; upright, only the mirroring stays, as on the menus and the HUD.
inline void buildDisplayScene(eng::Group& stage, bool turned) {
  for (int g = 0; g < 10; ++g) {
    auto outer = eng::Group::create();
    outer->setPosition(24 + 48 * g, 160);
    outer->setRotation(turned ? g * 7 : 0);
    auto mid = eng::Group::create();
    mid->setScale(g % 2 ? -1 : 1, 1);
    auto leaf = eng::Group::create();
    leaf->setAlpha(0.9);
    stage.insert(outer);
    outer->insert(mid);
    mid->insert(leaf);
    for (int i = 0; i < 30; ++i) {
      auto img = eng::Image::create("images/b" + std::to_string((g + i) % 8) + ".png", 24, 24);
      img->setPosition((i % 5) * 10 - 20, (i / 5) * 40 - 120);
      img->setRotation(turned ? i * 11 : 0);
      leaf->insert(img);
    }
    for (int t = 0; t < 5; ++t) {
      eng::TextDef def;
      def.text = "Score " + std::to_string(g * 100 + t);
      def.font = "UnitedSansRgHv";
      def.size = 12;
      auto text = eng::Text::create(def);
      text->setPosition(0, t * 50 - 100);
      leaf->insert(text);
    }
  }
}

// One of the ultra mode's trails: 100 additive particles, shrinking as they fade.
inline eng::EmitterParams trailParams(const std::string& texture) {
  eng::EmitterParams p;
  p.maxParticles = 100;
  p.particleLifespan = 1;
  p.particleLifespanVariance = 0.2;
  p.angle = 213;
  p.angleVariance = 130;
  p.speed = 126;
  p.speedVariance = 24;
  p.gravityx = -228;
  p.gravityy = 21;
  p.radialAcceleration = -25;
  p.tangentialAcceleration = 5;
  p.startParticleSize = 20;
  p.finishParticleSize = 4;
  p.startColorRed = 0.84;
  p.startColorGreen = 0.3;
  p.startColorBlue = 0;
  p.finishColorAlpha = 0;
  p.blendFuncDestination = 1;
  p.yCoordFlipped = -1;
  p.textureFileName = texture;
  return p;
}

// Leaves in config's data folder the record of a player with games behind them, so the menu
// stays up after the splash instead of starting the first run.
inline void seedPlayerWithGames(const eng::AppConfig& config) {
  {
    eng::App first(config);
    game::startGame(first);
    first.stepFrames(64);
    nlohmann::json& record = game::commonData().gameData;
    record.update({{"gamesCount", 3}, {"totalMeters", 300}});
    game::commonData().saveTable(record, game::GAME_DATA_FILE);
  }
  game::resetCommonData();
}

// A picture whose pixels come from a function of (x, y) giving RGBA.
template <typename F>
void writePicture(const std::filesystem::path& file, int w, int h, F rgba) {
  eng::PixelImage img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = rgba(x, y);
      std::uint8_t* p = img.at(x, y);
      p[0] = static_cast<std::uint8_t>(c >> 24);
      p[1] = static_cast<std::uint8_t>(c >> 16);
      p[2] = static_cast<std::uint8_t>(c >> 8);
      p[3] = static_cast<std::uint8_t>(c);
    }
  }
  eng::writePng(img, file);
}

inline std::uint32_t rgba(int r, int g, int b, int a) {
  auto c = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(r) << 24 | c(g) << 16 | c(b) << 8 | c(a);
}

// The busy run's pictures under "run/": an opaque sky, hills and trees with a clear top, a
// ground tile, limbs, bodies, a glow and a particle dot.
inline void writeRunImages(const std::filesystem::path& dir) {
  auto run = dir / "run";
  std::filesystem::create_directories(run);
  writePicture(run / "sky.png", 480, 320, [](int x, int y) {
    return rgba(40 + y / 4, 90 + y / 3, 200 - y / 4 + (x % 7), 255);
  });
  writePicture(run / "hills.png", 480, 160, [](int x, int y) {
    double top = 70 + 30 * std::sin(x / 40.0);
    return y < top ? 0u : rgba(60, 140 + (x + y) % 20, 60, 255);
  });
  writePicture(run / "trees.png", 480, 200, [](int x, int y) {
    int col = x % 60;
    bool trunk = col > 26 && col < 34 && y > 120;
    int dx = col - 30, dy = y - 90;
    bool crown = dx * dx + dy * dy < 26 * 26;
    return trunk ? rgba(110, 70, 30, 255) : crown ? rgba(30, 110 + y % 30, 40, 230) : 0u;
  });
  writePicture(run / "ground.png", 64, 48, [](int x, int y) {
    return y < 6 ? rgba(80, 200, 60, 255) : rgba(140 + (x ^ y) % 16, 100, 60, 255);
  });
  writePicture(run / "limb.png", 32, 32, [](int x, int y) {
    int dx = x - 16, dy = y - 16;
    return dx * dx + dy * dy < 15 * 15 ? rgba(230, 180 - y * 2, 140 + x * 2, 255) : 0u;
  });
  writePicture(run / "body.png", 48, 48, [](int x, int y) {
    int dx = x - 24, dy = y - 24;
    int d2 = dx * dx + dy * dy;
    return d2 < 23 * 23   ? rgba(240 - d2 / 4, 240 - d2 / 6, 240, 255)
           : d2 < 24 * 24 ? rgba(20, 20, 20, 128)
                          : 0u;
  });
  writePicture(run / "glow.png", 128, 128, [](int x, int y) {
    double d = std::hypot(x - 63.5, y - 63.5) / 64;
    int a = d >= 1 ? 0 : static_cast<int>(255 * (1 - d) * (1 - d));
    return rgba(255, 220, 120, a);
  });
  writePicture(run / "dot.png", 16, 16, [](int x, int y) {
    double d = std::hypot(x - 7.5, y - 7.5) / 8;
    return rgba(255, 255, 255, d >= 1 ? 0 : static_cast<int>(255 * (1 - d)));
  });
}

// The busy run frame on a stage; advance(frame) moves it on as a run would, so positions and
// angles change every frame.
class BusyRun {
 public:
  explicit BusyRun(eng::Group& stage) {
    auto sky = eng::Image::create("run/sky.png", 480, 320);
    sky->setAnchor(0, 0);
    stage.insert(sky);
    for (const char* layer : {"run/trees.png", "run/hills.png"}) {
      std::vector<std::shared_ptr<eng::DisplayObject>> copies;
      for (int k = 0; k < 2; ++k) {
        auto img = eng::Image::create(layer);
        img->setAnchor(0, 1);
        stage.insert(img);
        copies.push_back(img);
      }
      parallax_.push_back(copies);
    }
    for (int k = 0; k < 10; ++k) {
      auto tile = eng::Image::create("run/ground.png");
      tile->setAnchor(0, 0);
      stage.insert(tile);
      ground_.push_back(tile);
    }
    for (int k = 0; k < 24; ++k) {
      auto body = eng::Image::create("run/body.png", 24 + k % 3 * 8, 24 + k % 3 * 8);
      stage.insert(body);
      bodies_.push_back(body);
    }
    // Figures of the hero rig's size: fifteen limbs of a 32x32 picture, drawn at 14..22 units.
    for (int f = 0; f < 40; ++f) {
      auto fig = eng::Group::create();
      fig->setPosition(20 + (f % 10) * 46, 110 + (f / 10) * 50);
      if (f % 3 == 0) fig->setScale(-1, 1);
      stage.insert(fig);
      std::vector<std::shared_ptr<eng::DisplayObject>> limbs;
      for (int l = 0; l < 15; ++l) {
        auto limb = eng::Image::create("run/limb.png", 14 + l % 5 * 2, 18 + l % 3 * 2);
        limb->setPosition((l % 5) * 5 - 10, (l / 5) * 12 - 15);
        fig->insert(limb);
        limbs.push_back(limb);
      }
      figures_.push_back(limbs);
    }
    eng::EmitterParams p = trailParams("run/dot.png");
    for (int i = 0; i < 5; ++i) {
      auto e = eng::Emitter::create(p);
      e->setPosition(120 + i * 60, 200);
      stage.insert(e);
    }
    auto glow = eng::Image::create("run/glow.png");
    glow->setPosition(240, 150);
    glow->setBlendMode(eng::BlendMode::Add);
    stage.insert(glow);
    auto dark = eng::Rect::create(0, 0, 480, 320);
    dark->setAnchor(0, 0);
    dark->setFillColor(eng::Color{0, 0, 0, 0.7f});
    stage.insert(dark);
    const char* hud[] = {"12345 m", "x 27", "Best 40210", "3", "Paused"};
    for (int t = 0; t < 5; ++t) {
      eng::TextDef def;
      def.text = hud[t];
      def.font = "UnitedSansRgHv";
      def.size = t == 4 ? 28 : 16;
      auto text = eng::Text::create(def);
      text->setPosition(60 + t * 90, t == 4 ? 160 : 20);
      stage.insert(text);
    }
    advance(0);
  }

  void advance(int frame) {
    const double t = frame / 30.0;
    for (std::size_t layer = 0; layer < parallax_.size(); ++layer) {
      double speed = layer == 0 ? 1.3 : 2.7;
      double x = -std::fmod(frame * speed, 480.0);
      for (std::size_t k = 0; k < parallax_[layer].size(); ++k)
        parallax_[layer][k]->setPosition(x + 480.0 * k, layer == 0 ? 270 : 290);
    }
    double gx = -std::fmod(frame * 5.5, 64.0);
    for (std::size_t k = 0; k < ground_.size(); ++k) ground_[k]->setPosition(gx + 64.0 * k, 280);
    for (std::size_t k = 0; k < bodies_.size(); ++k) {
      double x = std::fmod(500 - frame * 4.25 + k * 21.0, 520.0) - 20;
      bodies_[k]->setPosition(x, 60 + (k % 6) * 36);
      bodies_[k]->setRotation(k % 2 ? frame * 9.0 + k * 13 : 0);
    }
    for (std::size_t f = 0; f < figures_.size(); ++f) {
      for (std::size_t l = 0; l < figures_[f].size(); ++l) {
        figures_[f][l]->setRotation(40 * std::sin(t * 6.0 + f * 0.7 + l * 0.9) + l * 24);
      }
    }
  }

 private:
  std::vector<std::vector<std::shared_ptr<eng::DisplayObject>>> parallax_;
  std::vector<std::shared_ptr<eng::DisplayObject>> ground_;
  std::vector<std::shared_ptr<eng::DisplayObject>> bodies_;
  std::vector<std::vector<std::shared_ptr<eng::DisplayObject>>> figures_;
};

}  // namespace bench_scenes
