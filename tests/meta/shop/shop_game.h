// The whole game booted headless as the desktop binary boots it, over a data folder seeded with a
// returning player's records, for the shop's scene tests and scenarios: going to the shop,
// dragging the carousel, reading the saved records back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/main.h"
#include "core/menu.h"
#include "core/record_load.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "engine/app/app.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "meta/shop.h"
#include "tests/support/test_app.h"

namespace shop_test {

namespace fs = std::filesystem;
using nlohmann::json;

// 2027-01-01 10:00 UTC, the wall clock of every run.
inline constexpr std::int64_t kNow = 1798797600;

// A returning player's game record: the balances, the meters that give the level, games
// finished (so no first run starts) and a game over earlier today (so no daily reward shows).
inline json playerRecord(double coins, double gems, double meters, const json& more = {}) {
  json record = game::newGameRecord("en");
  record.update({{"coins", coins},
                 {"gems", gems},
                 {"totalMeters", meters},
                 {"gamesCount", 3},
                 {"lastGameTime", kNow - 7200}});
  if (more.is_object()) record.update(more);
  return record;
}

class ShopGame {
 public:
  // A game over a new data folder holding these records (no owned-items file when null).
  explicit ShopGame(const json& gameRecord, const json& shopItems = nullptr,
                    const std::string& window = "1136x640", int frames = 100000)
      : dir_(std::make_shared<testing_support::TempDir>()) {
    {
      testing_support::HeadlessApp writer(testing_support::headlessConfig(dir_->path()));
      auto& store = writer->service<game::RecordStore>();
      EXPECT_TRUE(store.saveTable(gameRecord, "zunoPro.dat"));
      if (!shopItems.is_null()) {
        EXPECT_TRUE(store.saveTable(shopItems, "shopPro.dat"));
      }
    }
    eng::ParsedOptions parsed = eng::parseOptions(
        {"--headless", "--frames", std::to_string(frames), "--data", dir_->path().string(),
         "--time", std::to_string(kNow), "--tz", "UTC", "--locale", "en_US", "--window", window});
    EXPECT_TRUE(parsed.config) << parsed.message;
    game::resetCommonData();
    app_ = std::make_unique<eng::App>(*parsed.config);
    game::startGame(*app_);
  }
  ~ShopGame() {
    app_.reset();
    game::resetCommonData();
  }
  ShopGame(const ShopGame&) = delete;
  ShopGame& operator=(const ShopGame&) = delete;

  eng::App& app() { return *app_; }
  eng::ScriptDriver& driver() { return app_->service<eng::ScriptDriver>(); }
  const fs::path& data() const { return dir_->path(); }
  void frames(int n) { app_->stepFrames(n); }
  // The record a file of the documents folder holds now; null when none is readable.
  json savedRecord(const std::string& file) {
    auto loaded = app_->service<game::RecordStore>().loadTable(file);
    return loaded ? *loaded : json();
  }

  // Past the splash, into the shop with these parameters (the menu's {gameData} when none).
  game::ShopScene& toShop(eng::SceneParams params = {}) {
    frames(70);
    if (params.empty()) params = game::gameDataParams();
    app_->service<eng::SceneManager>().gotoScene("shop", std::move(params));
    frames(12);
    game::ShopScene* shop = game::shopScene(*app_);
    EXPECT_TRUE(shop);
    return *shop;
  }
  game::ShopScene& shop() { return *game::shopScene(*app_); }

  // The screen x of a card's origin (position from 1).
  double cardX(int position) {
    return shop().cardViews().at(position - 1)->localToContent(eng::Point{0, 0}).x;
  }
  // A finger on the carousel from x0 to x1 (y 150) in `steps` frames; it rests `restFrames`
  // frames before it lifts (more than 3 leave no momentum).
  void drag(double x0, double x1, int steps, int restFrames = 5) {
    eng::ScriptDriver& d = driver();
    d.down(1, x0, 150);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      d.move(1, x0 + (x1 - x0) * i / steps, 150);
      frames(1);
    }
    frames(restFrames);
    d.up(1, x1, 150);
    frames(1);
  }

 private:
  std::shared_ptr<testing_support::TempDir> dir_;
  std::unique_ptr<eng::App> app_;
};

// The names of the analytics events the stand-in wrote, in order.
inline std::vector<std::string> eventNames(const fs::path& data) {
  std::vector<std::string> names;
  std::ifstream in(data / "platform" / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) names.push_back(json::parse(line)["name"]);
  return names;
}

inline bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace shop_test
