#include "core/daily_reward_rules.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/record_schema.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "engine/util/wall_clock.h"

namespace game {
namespace {

bool sameDate(const eng::CalendarFields& a, const eng::CalendarFields& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// A moment the record holds in epoch seconds, when it holds a number there.
bool readMoment(const nlohmann::json& record, const char* key, double& out) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

}  // namespace

std::int64_t startOfLocalDay(std::int64_t epochSeconds) {
  // The local date never goes backwards as time goes on, so the day's first second is found by
  // halving between a moment surely on an earlier date (30 hours back covers the longest day)
  // and the moment itself. Asking the zone for "00:00" instead fails where midnight is skipped.
  const eng::CalendarFields today = eng::WallClock::localFields(epochSeconds);
  std::int64_t before = epochSeconds - 30 * 3600;  // on an earlier date
  std::int64_t onDay = epochSeconds;               // on the day
  while (onDay - before > 1) {
    const std::int64_t mid = before + (onDay - before) / 2;
    if (sameDate(eng::WallClock::localFields(mid), today)) {
      onDay = mid;
    } else {
      before = mid;
    }
  }
  return onDay;
}

std::int64_t startOfLocalYesterday(std::int64_t epochSeconds) {
  return startOfLocalDay(startOfLocalDay(epochSeconds) - 1);
}

int dailyRewardCoins(int day) {
  return 20 + 20 * day;
}

int DailyRewardRules::streakDay(const nlohmann::json& gameData) {
  return eng::readCountIn(gameData, "daysInARow", 0, 1000000);
}

DailyRewardCheck DailyRewardRules::check(nlohmann::json& gameData, std::int64_t now) {
  DailyRewardCheck result;
  if (!gameData.is_object()) return result;
  const std::int64_t today = startOfLocalDay(now);

  // Before the first game over the record only remembers which day is the first one.
  double lastGameTime = 0;
  const bool hasLastGame = readMoment(gameData, "lastGameTime", lastGameTime);
  if (!hasLastGame) {
    gameData["fisrtGameTime"] = today;
    gameData["fisrtDayReward"] = false;
  }

  // Due on a new day, or once on the first day after six finished games.
  double firstGameTime = 0;
  const bool firstDay = readMoment(gameData, "fisrtGameTime", firstGameTime) &&
                        firstGameTime == static_cast<double>(today) &&
                        !eng::readFlag(gameData, "fisrtDayReward") &&
                        eng::readCount(gameData, "gamesCount") > 5;
  result.due = hasLastGame && (lastGameTime < static_cast<double>(today) || firstDay);
  result.day = streakDay(gameData);
  if (!result.due) return result;

  gameData["fisrtDayReward"] = true;

  // A game over or reward after yesterday's first second continues the streak.
  const bool continues = lastGameTime > static_cast<double>(startOfLocalYesterday(now));
  result.day = continues ? result.day + 1 : 1;
  gameData["daysInARow"] = result.day;

  if (result.day > 1) {
    result.eventName = "dailyBonus day " + std::to_string(result.day);
    if (auto v = gameData.find("abVersion"); v != gameData.end() && v->is_number()) {
      result.eventName += " in version " + eng::numberText(v->get<double>());
    }
    result.eventParams = {
        {"gamesCount", eng::numberText(eng::readCount(gameData, "gamesCount"))},
        {"appOpened", eng::numberText(eng::readCount(gameData, "appOpened"))},
    };
  }

  if (lastGameTime < static_cast<double>(now)) gameData["lastGameTime"] = now;
  return result;
}

DailyRewardClaim DailyRewardRules::claim(nlohmann::json& gameData) {
  DailyRewardClaim paid;
  if (!gameData.is_object()) return paid;
  paid.coinsBefore = eng::readCount(gameData, "coins");
  const int day = streakDay(gameData);
  if (day < DAILY_REWARD_GEM_DAY) {
    paid.coins = dailyRewardCoins(day);
    gameData["coins"] = recordNumber(paid.coinsBefore + paid.coins);
  } else {
    paid.gems = 1;
    gameData["gems"] = recordNumber(eng::readCount(gameData, "gems") + 1);
    gameData["daysInARow"] = 0;
  }
  return paid;
}

}  // namespace game
