// The packs screen played from an input script over the whole game: two packs bought and
// opened with Continue, then Back; the saved records and the analytics file afterwards. And the
// screen captured in four languages, with the prize box shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/catalog.h"
#include "meta/record_edits.h"
#include "tests/meta/packs/packs_game.h"

namespace {

namespace fs = std::filesystem;
using packs_test::json;
using packs_test::PacksGame;

std::vector<json> events(const fs::path& data) {
  std::vector<json> out;
  std::ifstream in(data / "platform" / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(PacksScenario, TwoPacksBoughtAndOpenedReachTheSavedRecords) {
  // 250 coins at level 0, the app's own draw.
  PacksGame game(shop_test::playerRecord(250, 25, 0), nullptr, "1136x640", 100000);
  game.toPacks();
  const double t = game.app().now();
  const fs::path file = game.data() / "packs.txt";
  std::ofstream(file) << t + 100 << " tapname packsBuy\n"
                      << t + 700 << " tapname packsBuy\n"
                      << t + 1300 << " tap 240 160\n"
                      << t + 3200 << " tapname packsContinue\n"
                      << t + 3800 << " tap 240 160\n"
                      << t + 5700 << " tapname packsContinue\n"
                      << t + 6000 << " tapname packsBack\n";
  auto loaded = eng::loadInputScript(file);
  ASSERT_TRUE(loaded.script) << loaded.error;
  game.driver().play(std::move(*loaded.script));
  ASSERT_TRUE(game.driver().runScript(400));
  game.frames(5);
  EXPECT_FALSE(game.driver().failure()) << *game.driver().failure();
  EXPECT_EQ(game.app().service<eng::SceneManager>().currentSceneName(), "menu");

  // What the two prizes should have given, from the "openPack" events in order.
  std::vector<std::string> prizes, bought;
  for (const json& e : events(game.data())) {
    const std::string name = e["name"];
    if (name == "openPack") prizes.push_back(e["params"]["item"]);
    if (name.rfind("Bought ", 0) == 0) bought.push_back(name);
  }
  EXPECT_EQ(bought, (std::vector<std::string>{"Bought 1 packs", "Bought 2 packs"}));
  ASSERT_EQ(prizes.size(), 2u);
  std::set<std::string> owned = {"Kolani", "NormalBall", "Castle", "fireBall"};
  double coins = 50, commonPacks = 0, rarePacks = 0, epicPacks = 0;
  for (const std::string& id : prizes) {
    const auto item = game::loadCatalog().findById(id);
    ASSERT_TRUE(item) << id;
    EXPECT_LE(item->level, 0) << id;  // level 0: nothing above it
    if (game::isBundle(*item)) {
      commonPacks += item->commonPacks.value_or(0);
      rarePacks += item->rarePacks.value_or(0);
      epicPacks += item->epicPacks.value_or(0);
    } else if (!owned.insert(id).second) {
      coins += 20;
    }
  }

  const json record = game.savedRecord("zunoPro.dat");
  EXPECT_EQ(record.value("packs", -1), 0);
  EXPECT_EQ(record.value("packsBought", -1), 2);
  EXPECT_EQ(record.value("usedpacks", -1), 2);
  EXPECT_EQ(record.value("usedcoins", -1), 200);
  EXPECT_EQ(record.value("coins", -1.0), coins);
  EXPECT_EQ(record.value("commonPacks", 0.0), commonPacks);
  EXPECT_EQ(record.value("rarePacks", 0.0), rarePacks);
  EXPECT_EQ(record.value("epicPacks", 0.0), epicPacks);
  const json shop = game.savedRecord("shopPro.dat");
  for (const std::string& id : owned) EXPECT_EQ(shop.value(id, false), true) << id;
  EXPECT_EQ(shop.size(), owned.size()) << shop.dump();
}

// Writes the screen in each language into the build folder (packs-captures/) for a person to
// look at: the ball in its box, a new prize, the green frame after Use, and an owned prize.
TEST(PacksScenario, CapturesInFourLanguages) {
  const fs::path out = fs::current_path() / "packs-captures";
  fs::create_directories(out);
  for (const char* language : {"en", "de", "ru", "ar"}) {
    for (const char* window : {"1136x640", "480x320"}) {
      packs_test::QueueDraw draw;
      draw.addOpening(1, 1);  // Marosh, new
      draw.addOpening(2, 1);  // Turo, owned: more than ten items are
      const json owned = {{"Kolani", true},   {"NormalBall", true}, {"Castle", true},
                          {"fireBall", true}, {"Turo", true},       {"Stadium", true},
                          {"OldBall", true},  {"Dravik", true},     {"Glacier", true},
                          {"RedBall", true},  {"purpleSmoke", true}};
      PacksGame game(
          shop_test::playerRecord(12450, 25, 300, {{"language", language}, {"packs", 2}}), owned,
          window);
      game.fixDraw(draw);
      game::PacksScene& packs = game.toPacks();
      const std::string stem = (out / (std::string(language) + "-" + window)).string();
      auto capture = [&](const std::string& shot) {
        game.driver().play({{{.ms = game.app().now() + 40,
                              .command = eng::ScriptEvent::Command::Capture,
                              .arg = stem + "-" + shot + ".png"}}});
        game.frames(3);
        EXPECT_TRUE(fs::exists(stem + "-" + shot + ".png")) << shot;
      };
      game.wait(1000);
      capture("ball");
      game.tapStage();
      game.wait(game::kPrizeBoxMs + 900);
      ASSERT_TRUE(packs.isPrizeBoxShown());
      capture("won");
      ASSERT_TRUE(game.tap("packsUse"));
      capture("used");
      ASSERT_TRUE(game.tap("packsContinue"));
      game.wait(500);
      game.tapStage();
      game.wait(game::kPrizeBoxMs + 900);
      ASSERT_TRUE(packs.isPrizeBoxShown());
      capture("owned");
    }
  }
}

}  // namespace
