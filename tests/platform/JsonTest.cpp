/*
 * Exercises the JSON wrapper by parsing text, dumping values, fetching single members with a
 * fallback and passing documents through files. Failure is an empty optional, not an exception,
 * and a refused text also writes one log line. The tests that check this line make a fresh
 * LogCapture for every text, so a count of one belongs to that text alone. Size and depth limits
 * are tested apart from syntax, because they must act before the parser does.
 */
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
  // Keys come out in insertion order; a container that sorts its keys would put "alpha" first.
  EXPECT_EQ(Json::dump(v), R"({"zeta":1,"alpha":[true,false],"mid":"text"})");
  auto back = Json::parse(Json::dump(v), "test");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->begin().key(), "zeta");
}

TEST(Json, BadTextGivesNulloptAndOneLine) {
  // The last text holds a complete object followed by more, so a parser that stopped after the
  // first value would wrongly accept it.
  for (const char* text : {"", "{", "{\"a\":}", "[1,2", "garbage", "{\"a\":1}trailing"}) {
    tw::LogCapture log;
    EXPECT_FALSE(Json::parse(text, "achievement_json")) << text;
    ASSERT_EQ(log.lines().size(), 1u) << text;
    EXPECT_EQ(log.lines()[0].text, "Json: achievement_json is not valid JSON");
  }
}

TEST(Json, InvalidUtf8DumpsWithoutThrowing) {
  Json::Value v;
  // The bytes FF and FE can never occur in valid UTF-8. Storing them succeeds; the dump has to
  // deal with them by substituting a replacement character.
  v["name"] = std::string("bad \xFF\xFE byte");
  std::string out;
  EXPECT_NO_THROW(out = Json::dump(v));
  EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos);  // U+FFFD
}

TEST(Json, GetFallsBackOnMissingOrWrongType) {
  auto v = Json::parse(R"({"i":3,"f":2.5,"s":"x","b":true,"huge":1e30,"arr":[1]})", "t");
  ASSERT_TRUE(v);
  EXPECT_EQ(Json::get(*v, "i", 0), 3);
  // The type of the fallback picks the type of the read: with an int fallback 2.5 is cut to 2,
  // while the same call with a float converts 3 to 3.0.
  EXPECT_EQ(Json::get(*v, "f", 0), 2);
  EXPECT_FLOAT_EQ(Json::get(*v, "i", 0.0f), 3.0f);
  EXPECT_EQ(Json::get(*v, "huge", -1), -1);
  EXPECT_EQ(Json::get(*v, "s", 7), 7);
  EXPECT_EQ(Json::get<std::string>(*v, "s", "d"), "x");
  EXPECT_EQ(Json::get<std::string>(*v, "i", "d"), "d");
  EXPECT_EQ(Json::get(*v, "b", false), true);
  // A number does not count as a bool. If 3 were converted it would read as true, so false here is
  // the fallback.
  EXPECT_EQ(Json::get(*v, "i", false), false);
  EXPECT_EQ(Json::get(*v, "missing", 4), 4);
  EXPECT_EQ(Json::get(Json::Value::array(), "i", 5), 5);
}

TEST(Json, GetFallsBackOnNumbersOutsideTheType) {
  auto v = Json::parse(R"({"max":2147483647,"over":2147483648,"under":-2147483649,"u64":18446744073709551615,
                           "neg":-1,"bigFloat":1e300,"small":-3.5e38})", "t");
  ASSERT_TRUE(v);
  struct Case {
    const char* key;
    int asInt;
    uint32_t asUnsigned;
    float asFloat;
  };
  // The values -7, 7 and -7.0 are the fallbacks passed below, so in this table they mean "does not
  // fit". For example, 2147483648 is one past the largest int but fits uint32_t, and -3.5e38 lies
  // just below the lowest float, about -3.4e38.
  const Case cases[] = {
      {"max", 2147483647, 2147483647u, 2147483647.0f},
      {"over", -7, 2147483648u, 2147483648.0f},
      {"under", -7, 7u, -2147483649.0f},
      {"u64", -7, 7u, 18446744073709551615.0f},
      {"neg", -1, 7u, -1.0f},
      {"bigFloat", -7, 7u, -7.0f},
      {"small", -7, 7u, -7.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Json::get(*v, c.key, -7), c.asInt) << c.key;
    EXPECT_EQ(Json::get(*v, c.key, 7u), c.asUnsigned) << c.key;
    EXPECT_FLOAT_EQ(Json::get(*v, c.key, -7.0f), c.asFloat) << c.key;
  }
  EXPECT_DOUBLE_EQ(Json::get(*v, "bigFloat", 0.0), 1e300);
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

TEST(Json, DeepOrHugeDocumentsAreRefusedBeforeTheyAreBuilt) {
  // 100,000 levels overflowed the stack while ordered_json copied itself; refused up front.
  const auto nested = [](int depth, const char* open, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  // Exactly kMaxDepth levels are still accepted; the first refused case has one more.
  EXPECT_TRUE(Json::parse(nested(Json::kMaxDepth, "[", "]"), "t"));
  struct Case {
    std::string text;
    const char* line;
  };
  // The unclosed brackets and the run of spaces are invalid JSON as well. Getting the depth or
  // size message for them shows that these checks run before the parser.
  const Case refused[] = {
      {nested(Json::kMaxDepth + 1, "[", "]"), "Json: t is nested deeper than 64 levels; not read"},
      {nested(100000, "[", "]"), "Json: t is nested deeper than 64 levels; not read"},
      {nested(100000, "{\"a\":", "}"), "Json: t is nested deeper than 64 levels; not read"},
      {nested(100000, "[", ""), "Json: t is nested deeper than 64 levels; not read"},
      {std::string(Json::kMaxBytes + 1, ' '), "Json: t is larger than 8388608 bytes; not read"},
  };
  for (const Case& c : refused) {
    tw::LogCapture log;
    EXPECT_FALSE(Json::parse(c.text, "t"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, c.line);
  }
  // Brackets inside strings, escaped quotes included, are text, not nesting.
  const std::string deepText = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
  // Only the outer bracket counts. If the escaped quote ended the string, the 1000 braces after it
  // would be taken for nesting.
  EXPECT_EQ(Json::nestingDepth(deepText), 1);
  EXPECT_TRUE(Json::parse(deepText, "t"));
}

}  // namespace
