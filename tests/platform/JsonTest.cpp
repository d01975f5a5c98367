#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Json.h"

namespace {

using tw::Json;

TEST(Json, KeepsKeyOrderAndDumpsCompact) {
  Json::Value v;
  v["zeta"] = 1;
  v["alpha"] = {true, false};
  v["mid"] = "text";
  EXPECT_EQ(Json::dump(v), R"({"zeta":1,"alpha":[true,false],"mid":"text"})");
  auto back = Json::parse(Json::dump(v), "test");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->begin().key(), "zeta");
}

TEST(Json, BadTextGivesNulloptAndOneLine) {
  for (const char* text : {"", "{", "{\"a\":}", "[1,2", "garbage", "{\"a\":1}trailing"}) {
    tw::LogCapture log;
    EXPECT_FALSE(Json::parse(text, "achievement_json")) << text;
    ASSERT_EQ(log.lines().size(), 1u) << text;
    EXPECT_EQ(log.lines()[0].text, "Json: achievement_json is not valid JSON");
  }
}

TEST(Json, InvalidUtf8DumpsWithoutThrowing) {
  Json::Value v;
  v["name"] = std::string("bad \xFF\xFE byte");
  std::string out;
  EXPECT_NO_THROW(out = Json::dump(v));
  EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos);  // U+FFFD
}

TEST(Json, GetFallsBackOnMissingOrWrongType) {
  auto v = Json::parse(R"({"i":3,"f":2.5,"s":"x","b":true,"huge":1e30,"arr":[1]})", "t");
  ASSERT_TRUE(v);
  EXPECT_EQ(Json::get(*v, "i", 0), 3);
  EXPECT_EQ(Json::get(*v, "f", 0), 2);
  EXPECT_FLOAT_EQ(Json::get(*v, "i", 0.0f), 3.0f);
  EXPECT_EQ(Json::get(*v, "huge", -1), -1);
  EXPECT_EQ(Json::get(*v, "s", 7), 7);
  EXPECT_EQ(Json::get<std::string>(*v, "s", "d"), "x");
  EXPECT_EQ(Json::get<std::string>(*v, "i", "d"), "d");
  EXPECT_EQ(Json::get(*v, "b", false), true);
  EXPECT_EQ(Json::get(*v, "i", false), false);
  EXPECT_EQ(Json::get(*v, "missing", 4), 4);
  EXPECT_EQ(Json::get(Json::Value::array(), "i", 5), 5);
}

TEST(Json, FileRoundTrip) {
  TempDir dir;
  Json::Value v = {{"b", 2}, {"a", 1}};
  ASSERT_TRUE(Json::writeFile(dir.file("x.json"), v));
  auto back = Json::readFile(dir.file("x.json"), "x");
  ASSERT_TRUE(back);
  EXPECT_EQ(Json::dump(*back), R"({"b":2,"a":1})");
  EXPECT_FALSE(Json::readFile(dir.file("absent.json"), "absent"));
}

}  // namespace
