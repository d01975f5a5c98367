// A run's progress against a settings store another process has locked: every candy and the
// best score reach the file once the lock is free, and none of it waits inside a frame.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/GameHarness.h"
#include "engine/core/GameObject.h"
#include "src/autopilot/Autopilot.h"
#include "src/game/GameManager.h"
#include "src/game/LevelManager.h"
#include "src/scenes/GameSetup.h"

namespace tarnwick::testing {
namespace {

int64_t storedInt(sqlite3* db, const char* key) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
  const int64_t v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_finalize(s);
  return v;
}

TEST(StoredProgress, ARunBehindAnotherProcesssLockKeepsEveryCandy) {
  // The old store waited 2 s on the game's thread for every write (a 30 s run took 23 s of
  // wall time) and then dropped the write.
  GameHarness h;
  h.registerGame();
  const GameSceneOptions saved = gameSceneOptions();
  gameSceneOptions() = GameSceneOptions{};
  h.store().setInt("candy_count", 100);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(h.dataPath("settings.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  h.loadScene(1);
  tw::GameObject::create("autopilot")->addComponent<Autopilot>();
  h.runFor(30.0f);
  const GameStats& run = tw::GameObject::findWithTag("MainCamera")->getComponent<LevelManager>()->getGameStat();
  ASSERT_GT(run.candyCount, 0);
  ASSERT_GT(run.score, 0);
  // The game sees its own progress; the file does not have it yet.
  EXPECT_EQ(h.store().getInt("candy_count"), 100 + run.candyCount);
  EXPECT_EQ(storedInt(other, "candy_count"), 100);
  EXPECT_GT(h.store().pendingWrites(), 0u);

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_TRUE(h.store().flushPendingWrites());
  EXPECT_EQ(storedInt(other, "candy_count"), 100 + run.candyCount);
  EXPECT_EQ(storedInt(other, "highscore"), run.score);
  sqlite3_close(other);
  gameSceneOptions() = saved;
}

}  // namespace
}  // namespace tarnwick::testing
