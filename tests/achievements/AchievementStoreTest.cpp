/*
 * Checks how the achievement list is written to its JSON file and read back. The store tests build
 * small lists with goal() and configured(), pass them through AchievementToJSON and then look at
 * the list, the log or the file. A save is handed to the shared FileWriter, so its text may still
 * be queued when the call returns; the loader sees that queued text, while rawFile() and the
 * directory listings see only the disk. The last test reads the authored asset list instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "src/achievements/AchievementItem.h"
#include "src/achievements/AchievementToJSON.h"

using namespace tarnwick;
using tarnwick::testing::GameHarness;
using Variable = AchievementItem::FIRST_VARIABLE;
using Logic = AchievementItem::LOGIC;

namespace {

// Builds one goal that is not yet earned and keeps the record's default logic. Without a title it
// gets "Title " plus the id, so candy_20 becomes "Title candy_20". The item's own idAchievement is
// used for that text because id has been moved from by then.
std::shared_ptr<AchievementItem> goal(std::string id, Variable v, int32_t threshold, int32_t reward,
                                      std::string title = "") {
  auto item = std::make_shared<AchievementItem>();
  item->idAchievement = std::move(id);
  item->titleAchievement = title.empty() ? "Title " + item->idAchievement : std::move(title);
  item->descriptionAchievement = "Description " + item->idAchievement;
  item->firstVariable = v;
  item->compareWith = threshold;
  item->bonusCandy = reward;
  return item;
}

// Makes new items on each call, so a test can set hasAchieved on its list without touching the
// goals of another list.
AchievementsArray configured() {
  AchievementsArray a;
  a.achievements = {goal("score_100", Variable::SCORE, 100, 5), goal("candy_20", Variable::CANDY, 20, 10)};
  return a;
}

// Worked out on each call rather than stored, so it follows the data folder in use at that moment.
std::string path() { return tw::Paths::dataDir() + "/achievement_json"; }
// Writes straight to disk, past the FileWriter, to plant a file the game did not save. The
// temporary stream is closed at the end of the statement, so the text is complete before the next
// line runs.
void writeFile(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }

// Recognises files that were moved aside by their prefix alone; whatever follows "corrupt-" may
// vary.
std::vector<std::filesystem::path> asideFiles() {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(tw::Paths::dataDir()))
    if (e.path().filename().string().rfind("achievement_json.corrupt-", 0) == 0) out.push_back(e.path());
  return out;
}

TEST(AchievementStore, SavedFileHasTheExactTextAndKeyOrder) {
  GameHarness h;
  AchievementsArray a = configured();
  a.achievements[1]->hasAchieved = true;
  a.achievements[1]->logic = Logic::NONE;
  a.achievements[1]->titleAchievement = "Süß \"tooth\"";
  AchievementToJSON store;
  EXPECT_TRUE(store.saveCurrentAchievementArrayToJSON(a));
  // Enums are stored as numbers: SCORE is 0 and CANDY 1, the default logic is 0 and NONE is 3.
  // Letters such as ü stay as they are, while quotes inside a title are escaped.
  EXPECT_EQ(*tw::Files::readText(path()),
            "{\"achievements\":["
            "{\"idAchievement\":\"score_100\",\"titleAchievement\":\"Title score_100\","
            "\"descriptionAchievement\":\"Description score_100\",\"firstVariable\":0,\"logic\":0,"
            "\"compareWith\":100,\"bonusCandy\":5,\"hasAchieved\":false},"
            "{\"idAchievement\":\"candy_20\",\"titleAchievement\":\"Süß \\\"tooth\\\"\","
            "\"descriptionAchievement\":\"Description candy_20\",\"firstVariable\":1,\"logic\":3,"
            "\"compareWith\":20,\"bonusCandy\":10,\"hasAchieved\":true}]}");
  EXPECT_TRUE(h.log().contains("Saved achievement to JSON " + path()));

  // Saving again leaves one file with the latest state, and nothing beside it.
  a.achievements[0]->hasAchieved = true;
  EXPECT_TRUE(store.saveCurrentAchievementArrayToJSON(a));
  // Starts empty, so both goals found in it below can only have come from the saved text.
  AchievementsArray back;
  store.loadCurrentAchievementArrayFromJSON(back);
  ASSERT_EQ(back.achievements.size(), 2u);
  EXPECT_TRUE(back.achievements[0]->hasAchieved);
  EXPECT_EQ(back.achievements[1]->titleAchievement, "Süß \"tooth\"");
  // Saves are written on the writer's thread; on disk there is one file once it has written.
  tw::FileWriter::shared().flush();
  size_t files = 0;
  // The prefix also matches longer names, so a copy left beside the file under such a name would
  // raise the count to 2.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tw::Paths::dataDir()))
    if (e.path().filename().string().rfind("achievement_json", 0) == 0) ++files;
  EXPECT_EQ(files, 1u);
}

// Reads the disk directly, so text still waiting in the writer is not seen here. A file that
// cannot be opened reads as an empty string.
std::string rawFile() {
  std::ifstream in(path(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AchievementStore, AGrantSavedMidRunIsReadBackAtOnceAndOnDiskByTheNextSceneChange) {
  HeadlessHarness h(HeadlessHarness::Options{.registerGame = true});
  AchievementsArray a = configured();
  ASSERT_TRUE(AchievementToJSON().saveCurrentAchievementArrayToJSON(a));
  // The first save must be on disk before the writer is held. Otherwise the rawFile() check below
  // would also pass on a file that does not exist yet.
  tw::FileWriter::shared().flush();

  // The writer is held, as if still busy with the disk when the game looks again.
  tw::FileWriter::shared().holdForTesting(true);
  a.achievements[1]->hasAchieved = true;
  ASSERT_TRUE(AchievementToJSON().saveCurrentAchievementArrayToJSON(a));
  EXPECT_EQ(rawFile().find("\"hasAchieved\":true"), std::string::npos) << "not on disk yet";
  // Nothing is earned in this list, so a true flag after the load must come from the text still in
  // the queue.
  AchievementsArray back = configured();
  AchievementToJSON().loadCurrentAchievementArrayFromJSON(back);
  EXPECT_TRUE(back.achievements[1]->hasAchieved) << "the game reads what it saved";
  EXPECT_TRUE(asideFiles().empty()) << "its own queued text is never taken for a foreign file";

  // The test does not lift the hold itself, so the scene load has to get the queued text onto the
  // disk.
  h.loadScene(0);
  EXPECT_NE(rawFile().find("\"idAchievement\":\"candy_20\""), std::string::npos);
  EXPECT_NE(rawFile().find("\"hasAchieved\":true"), std::string::npos) << "written before the scene changed";
}

TEST(AchievementStore, NoFileKeepsTheConfiguredListAndStillLogsThePath) {
  GameHarness h;
  AchievementsArray a = configured();
  AchievementToJSON().loadCurrentAchievementArrayFromJSON(a);
  ASSERT_EQ(a.achievements.size(), 2u);
  EXPECT_EQ(a.achievements[0]->titleAchievement, "Title score_100");
  EXPECT_TRUE(h.log().contains("Load array data from " + path()));
}

TEST(AchievementStore, AStoredListReplacesTheConfiguredOneWhole) {
  GameHarness h;
  AchievementsArray stored;
  stored.achievements = {goal("a", Variable::CANDY, 7, 3, "Stored title"), goal("b", Variable::SCORE, 1, 1),
                         goal("c", Variable::EMPTY, 0, 9)};
  AchievementToJSON().saveCurrentAchievementArrayToJSON(stored);
  // The live list has two goals and the stored one three with other ids. Merging by id would give
  // five; replacing the list gives three.
  AchievementsArray live = configured();
  AchievementToJSON().loadCurrentAchievementArrayFromJSON(live);
  ASSERT_EQ(live.achievements.size(), 3u);
  EXPECT_EQ(live.achievements[0]->titleAchievement, "Stored title");
  EXPECT_EQ(live.achievements[0]->firstVariable, Variable::CANDY);
  EXPECT_EQ(live.achievements[2]->bonusCandy, 9);
}

TEST(AchievementStore, MissingFieldsTakeTheRecordDefaultsAndUnknownNumbersSurviveASave) {
  GameHarness h;
  // Both elements are JSON objects, so the list is accepted: one has no fields at all, the other
  // has unknown enum numbers, a string where a number belongs and a negative bonus.
  writeFile(
      "{\"achievements\":[{},"
      "{\"idAchievement\":\"odd\",\"firstVariable\":9,\"logic\":42,\"compareWith\":\"many\",\"bonusCandy\":-5}]}");
  AchievementsArray a = configured();
  AchievementToJSON().loadCurrentAchievementArrayFromJSON(a);
  ASSERT_EQ(a.achievements.size(), 2u);
  const AchievementItem& blank = *a.achievements[0];
  EXPECT_EQ(blank.idAchievement, "");
  EXPECT_EQ(blank.titleAchievement, "");
  EXPECT_EQ(blank.firstVariable, Variable::SCORE);
  EXPECT_EQ(blank.logic, Logic::GREATER_THAN);
  EXPECT_EQ(blank.compareWith, 0);
  // A missing bonus becomes 5, not 0 as a missing threshold does.
  EXPECT_EQ(blank.bonusCandy, 5);
  EXPECT_FALSE(blank.hasAchieved);
  const AchievementItem& odd = *a.achievements[1];
  EXPECT_EQ(static_cast<int32_t>(odd.firstVariable), 9);
  // The number 9 is kept as stored, and variableName answers with its digits instead of a name.
  EXPECT_EQ(variableName(odd.firstVariable), "9");
  EXPECT_EQ(odd.compareWith, 0);  // mistyped: the default
  EXPECT_EQ(odd.reward(), 0);     // a negative reward pays nothing
  EXPECT_EQ(odd.bonusCandy, -5);  // but is kept as it was stored

  AchievementToJSON().saveCurrentAchievementArrayToJSON(a);
  const std::string text = *tw::Files::readText(path());
  // Only the mistyped threshold changes, from "many" to 0. The values 9, 42 and -5 go back as they
  // came, so loading and saving does not lose numbers the game has no name for.
  EXPECT_NE(text.find("\"firstVariable\":9,\"logic\":42,\"compareWith\":0,\"bonusCandy\":-5"), std::string::npos) << text;
}

TEST(AchievementStore, AFileThatIsNotOursKeepsTheListAndIsMovedAsideBeforeTheNextSave) {
  // The rejected texts include cut-off JSON, an array at the root, a missing achievements key and
  // an object where the array belongs. In the last one a single 7 among the items is enough to
  // reject the whole list, although the goal before it is well formed.
  const std::vector<std::string> files = {
      "",
      "{\"achievements\":[{\"idAchievem",
      "[1,2,3]",
      "{\"other\":[]}",
      "{\"achievements\":{\"idAchievement\":\"x\"}}",
      "{\"achievements\":[{\"idAchievement\":\"x\"},7]}",
  };
  for (const std::string& text : files) {
    // Each round begins without the files moved aside in the round before, so the count below is 1
    // every time.
    GameHarness h;
    writeFile(text);
    AchievementsArray a = configured();
    AchievementToJSON().loadCurrentAchievementArrayFromJSON(a);
    ASSERT_EQ(a.achievements.size(), 2u) << text;
    EXPECT_EQ(a.achievements[1]->idAchievement, "candy_20") << text;
    EXPECT_TRUE(h.log().contains("Load array data from " + path())) << text;

    a.achievements[0]->hasAchieved = true;
    ASSERT_TRUE(AchievementToJSON().saveCurrentAchievementArrayToJSON(a)) << text;
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u) << text;
    EXPECT_EQ(*tw::Files::readText(aside[0]), text);
    // The new file is ours again, and saving it once more moves nothing further aside.
    AchievementsArray back;
    AchievementToJSON().loadCurrentAchievementArrayFromJSON(back);
    ASSERT_EQ(back.achievements.size(), 2u) << text;
    EXPECT_TRUE(back.achievements[0]->hasAchieved) << text;
    AchievementToJSON().saveCurrentAchievementArrayToJSON(a);
    EXPECT_EQ(asideFiles().size(), 1u) << text;
  }
}

TEST(AchievementStore, ASaveThatCannotBeWrittenWarnsAndSaysSo) {
  GameHarness h;
  AchievementToJSON store;
  // The folder does not exist and the save does not create it. The failure has to be known when
  // the call returns, even though ordinary writing is left to the writer's thread.
  store.achievementJSONFileName = "no_such_folder/achievement_json";
  EXPECT_FALSE(store.saveCurrentAchievementArrayToJSON(configured()));
  EXPECT_TRUE(h.log().containsSubstring("Could not save achievement to JSON "));
  EXPECT_FALSE(h.log().containsSubstring("Saved achievement to JSON "));
}

TEST(AchievementStore, TheAuthoredListHasRisingRewardsAndTheStreakGoal) {
  GameHarness h;
  AchievementsArray a = loadAuthoredAchievements(tw::Paths::assetPath("data/achievements.json"));
  ASSERT_GE(a.achievements.size(), 10u);
  for (Variable v : {Variable::SCORE, Variable::CANDY}) {
    // Starting at -1 lets a first threshold or reward of 0 pass the strict comparison. The pair is
    // reset for each variable, so score goals are not measured against candy goals.
    int32_t lastThreshold = -1, lastReward = -1;
    for (const auto& item : a.achievements) {
      if (item->firstVariable != v) continue;
      // In list order each measured goal asks for more and pays more than the one before.
      EXPECT_GT(item->compareWith, lastThreshold) << item->idAchievement;
      EXPECT_GT(item->bonusCandy, lastReward) << item->idAchievement;
      EXPECT_FALSE(item->hasAchieved);
      lastThreshold = item->compareWith;
      lastReward = item->bonusCandy;
    }
  }
  // The streak goal has EMPTY as its variable, so the rising-threshold loop above passes over it
  // and it needs its own check: present exactly once.
  int blast = 0;
  for (const auto& item : a.achievements)
    if (item->idAchievement == "candy_blast") {
      ++blast;
      EXPECT_EQ(item->firstVariable, Variable::EMPTY);
    }
  EXPECT_EQ(blast, 1);
}

}  // namespace
