/*
 * Feeds JSON text and files to the parser, then reads members through typed accessors, checking
 * that unusable input comes back as absent or as a default. The parser must first accept the text:
 * an object at the top, nesting within the depth limit and length within the byte bound. The
 * accessors then differ in how they answer a bad number: memberNumber gives an empty optional,
 * readCount and readWholeCount give 0, and readCountIn keeps the result inside its range. Limits
 * are tried in pairs, the last value that fits and the first that does not.
 */
#include "engine/util/json_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/util/file_util.h"
#include "tests/support/test_app.h"

namespace {

TEST(JsonUtil, ParsesOnlyObjects) {
  EXPECT_TRUE(eng::parseJsonObject("{\"a\":1}").has_value());
  EXPECT_TRUE(eng::parseJsonObject(" {} ").has_value());
  for (const char* bad :
       {"", "{", "[1,2]", "42", "\"text\"", "null", "{\"a\":1} trailing", "{\"a\":}"}) {
    // Some of these are valid JSON, such as [1,2] and null, and are refused only because the top
    // value is no object. Text after a complete object spoils it as well.
    EXPECT_FALSE(eng::parseJsonObject(bad).has_value()) << bad;
  }
}

TEST(JsonUtil, ObjectFileMissingOrGarbledGivesNothing) {
  testing_support::TempDir dir;
  EXPECT_FALSE(eng::readJsonObjectFile(dir.path() / "none.json").has_value());
  EXPECT_FALSE(eng::readJsonObjectFile(dir.path()).has_value());  // a folder
  // Cut off in the middle of "true", as a half-written file would be; the members before the break
  // are not handed out.
  ASSERT_TRUE(eng::writeFileAtomically(dir.path() / "bad.json", "{\"a\": tru"));
  EXPECT_FALSE(eng::readJsonObjectFile(dir.path() / "bad.json").has_value());
  ASSERT_TRUE(eng::writeFileAtomically(dir.path() / "good.json", "{\"a\": true}"));
  EXPECT_EQ(eng::readJsonObjectFile(dir.path() / "good.json"), eng::Json({{"a", true}}));
}

TEST(JsonUtil, CountsAndFlagsDefaultWhenAbsent) {
  auto r = *eng::parseJsonObject(
      R"({"coins": 12, "ratio": 37.5, "name": "x", "on": true, "off": false, "nil": null,
          "zero": 0})");
  EXPECT_EQ(eng::readCount(r, "coins"), 12);
  // A count keeps its fraction here; readWholeCount is the reader that cuts it.
  EXPECT_EQ(eng::readCount(r, "ratio"), 37.5);
  EXPECT_EQ(eng::readCount(r, "missing"), 0);
  EXPECT_EQ(eng::readCount(r, "name"), 0);
  EXPECT_TRUE(eng::readFlag(r, "on"));
  EXPECT_FALSE(eng::readFlag(r, "off"));
  // A null member reads like a missing one, unlike the zero below.
  EXPECT_FALSE(eng::readFlag(r, "nil"));
  EXPECT_FALSE(eng::readFlag(r, "missing"));
  EXPECT_TRUE(eng::readFlag(r, "zero"));  // a present value counts as set
  EXPECT_EQ(eng::readText(r, "name"), "x");
  // A number is not turned into text; the caller's default comes back instead.
  EXPECT_EQ(eng::readText(r, "coins", "d"), "d");
  // Asking something that is not an object for a member gives the default too.
  EXPECT_EQ(eng::readCount(eng::Json::array(), "coins"), 0);
}

// `levels` arrays inside one another, under the member "a" of an object (itself level 1).
std::string nested(int levels) {
  // nested(2) gives {"a":[[]]}, which is three levels deep with the object counted.
  return "{\"a\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

TEST(JsonUtil, NestingDeeperThanTheLimitIsRefused) {
  // One object and maxJsonDepth - 1 arrays make exactly maxJsonDepth levels, which is still
  // allowed; one array more is refused.
  EXPECT_TRUE(eng::parseJsonObject(nested(eng::maxJsonDepth - 1)).has_value());
  EXPECT_FALSE(eng::parseJsonObject(nested(eng::maxJsonDepth)).has_value());
  // Depth like this could use up the stack of a parser that calls itself for each level, so the
  // refusal must not depend on first descending all the way.
  EXPECT_FALSE(eng::parseJsonObject(nested(100000)).has_value());
  // Objects count as arrays do; brackets inside a text count for nothing.
  std::string objects;
  // Builds maxJsonDepth objects inside one another around a single 1. That parses, and wrapping it
  // once more below goes over the limit.
  for (int i = 0; i < eng::maxJsonDepth; ++i) objects += "{\"k\":";
  objects += "1" + std::string(eng::maxJsonDepth, '}');
  EXPECT_TRUE(eng::parseJsonObject(objects).has_value());
  EXPECT_FALSE(eng::parseJsonObject("{\"k\":" + objects + "}").has_value());
  EXPECT_TRUE(eng::parseJsonObject("{\"a\":\"" + std::string(200, '[') + "\"}").has_value());
}

TEST(JsonUtil, TextLongerThanTheBoundIsRefusedUnread) {
  const std::string text = "{\"a\":\"" + std::string(100, 'x') + "\"}";
  // The text is 108 bytes: 100 of content and 8 around it. A bound of 108 accepts it and 107 does
  // not, so the bound itself is included.
  EXPECT_TRUE(eng::parseJsonObject(text, text.size()).has_value());
  EXPECT_FALSE(eng::parseJsonObject(text, text.size() - 1).has_value());
  testing_support::TempDir dir;
  ASSERT_TRUE(eng::writeFileAtomically(dir.path() / "big.json", text));
  EXPECT_TRUE(eng::readJsonObjectFile(dir.path() / "big.json", text.size()).has_value());
  EXPECT_FALSE(eng::readJsonObjectFile(dir.path() / "big.json", text.size() - 1).has_value());
  // The default bound takes a file past every one the stand-ins write.
  const std::string big = "{\"a\":\"" + std::string(eng::defaultJsonBytes, 'x') + "\"}";
  // The content alone fills the default bound, and the 8 bytes around it take the file over.
  ASSERT_TRUE(eng::writeFileAtomically(dir.path() / "huge.json", big));
  EXPECT_FALSE(eng::readJsonObjectFile(dir.path() / "huge.json").has_value());
}

TEST(JsonUtil, NumbersOutOfRangeOrNotFiniteAreAbsentAsWrongTypes) {
  auto r = *eng::parseJsonObject(R"({
      "max": 9223372036854775807, "min": -9223372036854775808, "over": 9223372036854775808,
      "under": -9223372036854775809.5e3, "huge": 1e300, "cut": -2.9, "u64": 18446744073709551615,
      "intMax": 2147483647, "intOver": 2147483648, "intUnder": -2147483649, "float": 1e10,
      "text": "5", "flag": true, "nil": null, "list": [1]})");
  using I = std::optional<std::int64_t>;
  // Both ends must come back exactly. A detour through double would round INT64_MAX up to 2^63,
  // which no int64 holds.
  EXPECT_EQ(eng::memberNumber<std::int64_t>(r, "max"), I(INT64_MAX));
  EXPECT_EQ(eng::memberNumber<std::int64_t>(r, "min"), I(INT64_MIN));
  EXPECT_EQ(eng::memberNumber<std::int64_t>(r, "cut"), I(-2));
  // "over" is just one above INT64_MAX. The text "5" and the flag are not converted to numbers
  // either.
  for (const char* key : {"over", "under", "huge", "u64", "text", "flag", "nil", "list", "none"}) {
    EXPECT_EQ(eng::memberNumber<std::int64_t>(r, key), std::nullopt) << key;
  }
  EXPECT_EQ(eng::memberNumber<std::uint64_t>(r, "u64"), std::optional<std::uint64_t>(UINT64_MAX));
  // The same member gives -2 as a signed number; no unsigned type holds that, so it is absent and
  // does not wrap round.
  EXPECT_EQ(eng::memberNumber<std::uint64_t>(r, "cut"), std::nullopt);
  EXPECT_EQ(eng::memberNumber<int>(r, "intMax"), std::optional<int>(INT32_MAX));
  // "max" was fine as an int64 above: the range checked is that of the type asked for.
  for (const char* key : {"intOver", "intUnder", "float", "max"}) {
    EXPECT_EQ(eng::memberNumber<int>(r, key), std::nullopt) << key;
  }
  EXPECT_EQ(eng::memberNumber<double>(r, "huge"), std::optional<double>(1e300));
  // 1e300 fits a double but is far above the largest float, about 3.4e38.
  EXPECT_EQ(eng::memberNumber<float>(r, "huge"), std::nullopt);
  EXPECT_EQ(eng::memberNumber<double>(r, "text"), std::nullopt);
  // Values made in memory may not be finite; as counts they read as absent.
  eng::Json made{{"nan", std::nan("")}, {"inf", HUGE_VAL}, {"huge", 1e300}};
  EXPECT_EQ(eng::readCount(made, "nan"), 0);
  EXPECT_EQ(eng::readCount(made, "inf"), 0);
  EXPECT_EQ(eng::readCount(made, "huge"), 1e300);
  // jsonNumber takes the value itself, where memberNumber takes an object and a key.
  EXPECT_EQ(eng::jsonNumber<std::int64_t>(made["inf"]), std::nullopt);
}

// Whole counts as the readers that need whole numbers take them: cut towards zero, and what no
// int (or int64) holds reads as never written; the ranged form holds any number to its ends.
TEST(JsonUtil, WholeCountsAreCheckedAndRangedCountsHeld) {
  auto r = *eng::parseJsonObject(R"({
      "seven": 7, "cut": 7.9, "negCut": -7.9, "intMax": 2147483647, "intOver": 2147483648,
      "intUnder": -2147483649, "over63": 9223372036854775808, "min63": -9223372036854775808,
      "floatOver63": 9.223372036854775808e18, "huge": 1e300, "negHuge": -1e300, "text": "7",
      "flag": true, "nil": null})");
  // One member read three ways: as a checked int, as a checked int64 and held to a range. For
  // 2147483648 these give 0, the number itself, and 10.
  struct Row {
    const char* key;
    int whole;
    std::int64_t wide;
    int held;  // held to [0, 10]
  };
  const Row rows[] = {
      {"seven", 7, 7, 7},
      {"cut", 7, 7, 7},
      {"negCut", -7, -7, 0},
      {"intMax", INT32_MAX, INT32_MAX, 10},
      {"intOver", 0, 2147483648LL, 10},
      {"intUnder", 0, -2147483649LL, 0},
      {"over63", 0, 0, 10},
      {"min63", 0, INT64_MIN, 0},
      {"floatOver63", 0, 0, 10},
      {"huge", 0, 0, 10},
      {"negHuge", 0, 0, 0},
      {"text", 0, 0, 0},
      {"flag", 0, 0, 0},
      {"nil", 0, 0, 0},
      {"none", 0, 0, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(eng::readWholeCount(r, row.key), row.whole) << row.key;
    EXPECT_EQ(eng::readWholeCount<std::int64_t>(r, row.key), row.wide) << row.key;
    // A number too large or too small goes to the nearer end here, where the two checked reads
    // above give 0.
    EXPECT_EQ(eng::readCountIn(r, row.key, 0, 10), row.held) << row.key;
  }
  // The ends of a wide range are reached without converting anything beyond them.
  const std::int64_t lo = INT64_MIN, hi = INT64_MAX;
  EXPECT_EQ(eng::readCountIn(r, "huge", lo, hi), hi);
  EXPECT_EQ(eng::readCountIn(r, "negHuge", lo, hi), lo);
  // This value is 2^63, and INT64_MAX converted to double rounds to 2^63 as well. A test for
  // "greater than the high end" made in doubles would miss it and let an overflowing cast through.
  EXPECT_EQ(eng::readCountIn(r, "floatOver63", lo, hi), hi);
  EXPECT_EQ(eng::readCountIn(r, "over63", lo, hi), hi);
  EXPECT_EQ(eng::readCountIn(r, "min63", lo, hi), lo);
  EXPECT_EQ(eng::readCountIn(r, "intUnder", -5, 5), -5);
  // With no such member the result still lies in the range: 1, not the 0 that the other readers
  // give.
  EXPECT_EQ(eng::readCountIn(eng::Json::array(), "seven", 1, 7), 1);
  eng::Json made{{"inf", HUGE_VAL}, {"nan", std::nan("")}};
  // Infinity counts as absent and lands on 1, whereas the finite 1e300 above goes to the high end.
  EXPECT_EQ(eng::readCountIn(made, "inf", 1, 7), 1);
  EXPECT_EQ(eng::readCountIn(made, "nan", 1, 7), 1);
  EXPECT_EQ(eng::readWholeCount(made, "inf"), 0);
}

TEST(JsonUtil, TextOfInvalidUtf8DoesNotThrow) {
  // The byte 0xff occurs nowhere in valid UTF-8, so the text cannot be written out as it stands.
  // The result must still parse.
  eng::Json j{{"name", std::string("bad \xff byte")}};
  std::string text;
  ASSERT_NO_THROW(text = eng::jsonText(j));
  EXPECT_TRUE(eng::parseJsonObject(text).has_value());
}

}  // namespace
