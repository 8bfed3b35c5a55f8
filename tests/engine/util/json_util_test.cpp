#include "engine/util/json_util.h"

#include <gtest/gtest.h>

#include "engine/util/file_util.h"
#include "tests/support/test_app.h"

namespace {

TEST(JsonUtil, ParsesOnlyObjects) {
  EXPECT_TRUE(eng::parseJsonObject("{\"a\":1}").has_value());
  EXPECT_TRUE(eng::parseJsonObject(" {} ").has_value());
  for (const char* bad :
       {"", "{", "[1,2]", "42", "\"text\"", "null", "{\"a\":1} trailing", "{\"a\":}"}) {
    EXPECT_FALSE(eng::parseJsonObject(bad).has_value()) << bad;
  }
}

TEST(JsonUtil, ObjectFileMissingOrGarbledGivesNothing) {
  testing_support::TempDir dir;
  EXPECT_FALSE(eng::readJsonObjectFile(dir.path() / "none.json").has_value());
  EXPECT_FALSE(eng::readJsonObjectFile(dir.path()).has_value());  // a folder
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
  EXPECT_EQ(eng::readCount(r, "ratio"), 37.5);
  EXPECT_EQ(eng::readCount(r, "missing"), 0);
  EXPECT_EQ(eng::readCount(r, "name"), 0);
  EXPECT_TRUE(eng::readFlag(r, "on"));
  EXPECT_FALSE(eng::readFlag(r, "off"));
  EXPECT_FALSE(eng::readFlag(r, "nil"));
  EXPECT_FALSE(eng::readFlag(r, "missing"));
  EXPECT_TRUE(eng::readFlag(r, "zero"));  // a present value counts as set
  EXPECT_EQ(eng::readText(r, "name"), "x");
  EXPECT_EQ(eng::readText(r, "coins", "d"), "d");
  EXPECT_EQ(eng::readCount(eng::Json::array(), "coins"), 0);
}

TEST(JsonUtil, TextOfInvalidUtf8DoesNotThrow) {
  eng::Json j{{"name", std::string("bad \xff byte")}};
  std::string text;
  ASSERT_NO_THROW(text = eng::jsonText(j));
  EXPECT_TRUE(eng::parseJsonObject(text).has_value());
}

}  // namespace
