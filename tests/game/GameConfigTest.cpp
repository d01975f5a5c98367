/*
 * Checks how the configuration table is read: the shipped one in full, broken files, and values of
 * the wrong kind. Reading reports trouble through the log and still returns a record, so each test
 * looks at both the record and the lines above Info level. A file that fails as a whole gives an
 * empty record, while a single bad value costs only itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "platform/TempDir.h"
#include "src/services/GameConfig.h"

using namespace tarnwick;

namespace {

std::vector<std::string> warnings(const tw::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines())
    if (line.level != tw::LogLevel::Info) out.push_back(line.text);
  return out;
}

bool isEmpty(const GameConfig& c) {
  return c.androidAppUrl.empty() && c.iosAppUrl.empty() && c.facebookUrl.empty() &&
         c.leaderboard_tarnwick.empty() && c.feedbackDatabaseUrl.empty() &&
         c.section("ads").empty() && c.section("shop").empty();
}

TEST(GameConfig, TheShippedTableHasEveryConfiguredValue) {
  tw::LogCapture log;
  const GameConfig c = GameConfig::loadDefault();
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(warnings(log).empty()) << warnings(log).front();
  EXPECT_EQ(c.androidAppUrl.rfind("https://", 0), 0u);
  EXPECT_EQ(c.facebookUrl.rfind("https://", 0), 0u);
  EXPECT_FALSE(c.iosAppUrl.empty());
  EXPECT_TRUE(c.section("ads").contains("rewardedAdUnits"));
  EXPECT_EQ(c.leaderboard_tarnwick.size(), 16u);
  EXPECT_FALSE(c.feedbackDatabaseUrl.empty());
  EXPECT_TRUE(c.section("shop").contains("packs"));
}

TEST(GameConfig, AMissingOrBadTableLogsOneLineAndLeavesEverythingEmpty) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string text;  // empty: no file at all
    const char* logged;
  };
  // Each text is built to trip one check. The 40 nested brackets are valid JSON with an array on
  // top, so depth has to be reported ahead of the wrong top-level kind. The padded object is valid
  // too, and only its size is wrong: the wrapping puts it 11 bytes over kMaxBytes.
  const std::vector<Case> cases = {
      {"missing", "", "is missing"},
      {"not json", "{\"store\": {\"androidAppUrl\": ", "is not valid JSON"},
      {"not an object", "[1, 2, 3]", "is not a JSON object"},
      {"nested too deep", std::string(40, '[') + std::string(40, ']'), "nests deeper than"},
      {"too large", "{\"pad\": \"" + std::string(GameConfig::kMaxBytes, 'x') + "\"}", "is larger than"},
  };
  for (const Case& c : cases) {
    const std::string path = (dir.path() / "config.json").string();
    // All cases share one path, so the file of the case before must go first.
    std::filesystem::remove(path);
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // reads it.
    if (!c.text.empty()) std::ofstream(path) << c.text;
    tw::LogCapture log;
    const GameConfig config = GameConfig::load(path);
    EXPECT_TRUE(isEmpty(config)) << c.what;
    const auto lines = warnings(log);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.what << ": " << lines[0];
    EXPECT_NE(lines[0].find("config.json"), std::string::npos) << c.what;
  }
}

TEST(GameConfig, ValuesOfTheWrongKindAreLeftOutAndNamedTheRestKept) {
  tw::LogCapture log;
  const GameConfig c = GameConfig::fromText(R"({
    "store": {"androidAppUrl": "https://example.org/app", "facebookUrl": 7},
    "ads": {"interstitialCap": {"perRun": 1}},
    "leaderboard": ["CgkItarnwickHS01"],
    "feedback": {"databaseUrl": ["https://a", "https://b"]},
    "later": {"key": true}
  })", "test table");
  EXPECT_EQ(c.androidAppUrl, "https://example.org/app");
  EXPECT_TRUE(c.facebookUrl.empty());
  EXPECT_TRUE(c.leaderboard_tarnwick.empty());
  EXPECT_TRUE(c.feedbackDatabaseUrl.empty());
  // Sections this record does not read stay for their own subsystem.
  EXPECT_EQ(c.section("ads").value("interstitialCap", tw::Json::Value{}).value("perRun", 0), 1);
  // The fallback is false, so true can only have come from the table.
  EXPECT_TRUE(c.section("later").value("key", false));
  EXPECT_TRUE(c.section("nothing").empty());

  const auto lines = warnings(log);
  ASSERT_EQ(lines.size(), 1u);
  // All the omissions share one line, and their order is not that of the text, where store comes
  // before leaderboard.
  EXPECT_EQ(lines[0],
            "Configuration table test table: left out leaderboard, store.facebookUrl, feedback.databaseUrl");
}

}  // namespace
