/*
 * Runs the settings store against real SQLite files in a temporary directory, and in memory where
 * no file is opened. Values pass through typed setters and getters, then are read back by the same
 * store, by a reopened one, or by a second connection. Inner scopes matter here: leaving one
 * closes its store, so the file can be reopened or damaged afterwards. When a path holds something
 * unusable, the store moves it aside and starts afresh; when no file can be created, it goes on in
 * memory.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cfloat>
#include <cstdint>
#include <fstream>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using tw::KeyValueStore;

int corruptCopies(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // The comparison adds 0 or 1. Names ending in "-wal" are skipped so that a database moved
    // together with its log counts as one copy.
    n += name.starts_with("settings.sqlite.corrupt-") && !name.ends_with("-wal");
  }
  return n;
}

TEST(KeyValueStore, DefaultsWhenAbsent) {
  TempDir dir;
  KeyValueStore store;
  ASSERT_TRUE(store.open(dir.file("settings.sqlite")));
  EXPECT_FALSE(store.hasKey("highscore"));
  EXPECT_EQ(store.getInt("highscore"), 0);
  EXPECT_EQ(store.getInt("highscore", 7), 7);
  EXPECT_FLOAT_EQ(store.getFloat("music_level", -3.5f), -3.5f);
  EXPECT_EQ(store.getString("name"), "");
  EXPECT_EQ(store.getString("name", "anon"), "anon");
}

TEST(KeyValueStore, PersistsAcrossReopen) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    store.setInt("highscore", 1234);
    store.setFloat("music_level", -12.25f);
    // The text mixes ASCII with a two-byte and a four-byte UTF-8 character, so a store that cut or
    // re-encoded bytes would be noticed after the reopen.
    store.setString("selected_vehicle", "scooter \xC3\xA9\xF0\x9F\x9A\x80");
    store.setInt("candy_count", 5);
    store.setInt("candy_count", 6);  // overwrite
    store.setInt("gone", 1);
    store.deleteKey("gone");
  }
  KeyValueStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(store.getInt("highscore"), 1234);
  EXPECT_FLOAT_EQ(store.getFloat("music_level"), -12.25f);
  EXPECT_EQ(store.getString("selected_vehicle"), "scooter \xC3\xA9\xF0\x9F\x9A\x80");
  EXPECT_EQ(store.getInt("candy_count"), 6);
  EXPECT_FALSE(store.hasKey("gone"));

  store.deleteAll();
  EXPECT_FALSE(store.hasKey("highscore"));
  EXPECT_EQ(store.getInt("highscore", -1), -1);
}

TEST(KeyValueStore, SetIsVisibleToAnotherConnectionAtOnce) {
  // Nothing waits for a save: a second reader sees each value as soon as it is set.
  TempDir dir;
  KeyValueStore writer, reader;
  ASSERT_TRUE(writer.open(dir.file("settings.sqlite")));
  ASSERT_TRUE(reader.open(dir.file("settings.sqlite")));
  writer.setInt("candy_count", 41);
  EXPECT_EQ(reader.getInt("candy_count"), 41);
  // The second write catches a reader that cached 41 from its first read.
  writer.setInt("candy_count", 42);
  EXPECT_EQ(reader.getInt("candy_count"), 42);
}

TEST(KeyValueStore, OneTypePerKeyAndNumbersReadAsNumbers) {
  KeyValueStore store;  // in memory
  store.setInt("i", 3);
  store.setFloat("f", 2.5f);
  store.setString("s", "12");
  store.setString("word", "twelve");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  // Defaults: -1, -1.0, "def". A number reads as a number whichever way it was stored; text
  // reads only as text.
  for (Case c : {Case{"i", 3, 3.0f, "def"}, Case{"f", 2, 2.5f, "def"}, Case{"s", 12, 12.0f, "12"},
                 Case{"word", -1, -1.0f, "twelve"}, Case{"missing", -1, -1.0f, "def"}}) {
    EXPECT_EQ(store.getInt(c.key, -1), c.asInt) << c.key;
    EXPECT_FLOAT_EQ(store.getFloat(c.key, -1.0f), c.asFloat) << c.key;
    EXPECT_EQ(store.getString(c.key, "def"), c.asString) << c.key;
  }
  // A set of another type replaces the value and its type.
  store.setString("i", "now text");
  // The earlier integer 3 must not survive beside the text: the default comes back because "now
  // text" is not a number.
  EXPECT_EQ(store.getInt("i", -1), -1);
  EXPECT_EQ(store.getString("i"), "now text");
  EXPECT_TRUE(store.hasKey("i"));
}

TEST(KeyValueStore, ValuesWrittenByOtherToolsReadAsTheNumbersTheyAre) {
  // Another program (or an older build) stored candies as REAL, as TEXT, or beyond 32 bits. A
  // default in their place would be written back by the next increment: 1234 candies became 27.
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  {
    // Opening once creates the kv table, which the raw inserts below rely on.
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
  }
  struct Case {
    const char* sql;  // the stored value
    int asInt;
    float asFloat;
  };
  // Fractions are cut toward zero, so 1234.9 gives 1234 and -7.5 gives -7. Numbers outside int
  // stop at its nearest limit instead of giving the default. Text counts only if all of it is a
  // number, apart from surrounding spaces and a leading plus: ' 56 ' is 56, but '12abc' gives the
  // default, as do blobs and NULL.
  const Case cases[] = {
      {"1234.0", 1234, 1234.0f},          {"1234.9", 1234, 1234.9f},          {"-7.5", -7, -7.5f},
      {"'1234'", 1234, 1234.0f},          {"' 56 '", 56, 56.0f},              {"'12.5'", 12, 12.5f},
      {"'+8'", 8, 8.0f},                  {"4294967296", INT32_MAX, 4294967296.0f},
      {"-4294967296", INT32_MIN, -4294967296.0f}, {"9223372036854775807", INT32_MAX, 9.223372e18f},
      {"1e300", INT32_MAX, FLT_MAX},      {"'99999999999999999999'", INT32_MAX, 1e20f},
      {"'12abc'", -1, -1.0f},             {"''", -1, -1.0f},                  {"x'01020304'", -1, -1.0f},
      {"NULL", -1, -1.0f},
  };
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  for (const Case& c : cases) {
    const std::string sql = std::string("INSERT OR REPLACE INTO kv VALUES ('candy_count', ") + c.sql + ")";
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // A new store for each case reads what the raw connection has just written, and is closed
    // again before the next insert.
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("candy_count", -1), c.asInt) << c.sql;
    EXPECT_FLOAT_EQ(store.getFloat("candy_count", -1.0f), c.asFloat) << c.sql;
  }
  sqlite3_close(raw);
  // And the reproducer: the balance survives an increment.
  KeyValueStore store;
  ASSERT_TRUE(store.open(path));
  // setFloat leaves the balance stored as a float, and the int read must still find 1234. Falling
  // back to 0 would make the sum 1 instead of 1235.
  store.setFloat("candy_count", 1234.0f);
  store.setInt("candy_count", store.getInt("candy_count", 0) + 1);
  EXPECT_EQ(store.getInt("candy_count"), 1235);
}

TEST(KeyValueStore, KeysAndValuesAreDataNotSql) {
  KeyValueStore store;
  // Pasted into a statement, the quote and parenthesis would end the value and the rest would
  // delete every row. The surviving "keep" shows that this does not happen.
  const std::string nasty = "x'); DELETE FROM kv; --";
  store.setInt("keep", 1);
  store.setString(nasty, nasty);
  EXPECT_EQ(store.getString(nasty), nasty);
  EXPECT_EQ(store.getInt("keep"), 1);
  // The explicit length 3 is needed, since building the string from the literal alone would stop
  // at the zero byte and test only "a".
  store.setString("nul", std::string("a\0b", 3));
  EXPECT_EQ(store.getString("nul"), std::string("a\0b", 3));
}

TEST(KeyValueStore, CorruptFileIsMovedAsideAndAFreshStoreUsed) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  {
    std::ofstream out(path, std::ios::binary);
    // A fixed pattern keeps the test repeatable. It starts with the bytes 7 and 138, so it cannot
    // be mistaken for the text that opens every SQLite file.
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 131 + 7) & 0xff));
  }
  tw::LogCapture log;
  KeyValueStore store;
  EXPECT_TRUE(store.open(path));
  EXPECT_EQ(store.getInt("highscore", 9), 9);
  store.setInt("highscore", 10);
  EXPECT_EQ(store.getInt("highscore"), 10);
  EXPECT_EQ(corruptCopies(dir.path()), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.containsSubstring("moved to " + path + ".corrupt-")) << log.texts().front();

  // Reading 10 back after a close and reopen proves that the replacement store lives in the file
  // at the original path, not in memory.
  store.close();
  KeyValueStore again;
  EXPECT_TRUE(again.open(path));
  EXPECT_EQ(again.getInt("highscore"), 10);
}

TEST(KeyValueStore, DamagedDatabaseIsRecovered) {
  // A real database whose pages were overwritten halfway through, as a bad disk would.
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    // 300 values of 200 bytes make at least 60,000 bytes, well beyond the stretch overwritten
    // below, which ends at byte 12,388.
    for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(200, 'v'));
  }
  // A log left with content could supply good pages in place of the damaged ones, and the test
  // would then prove nothing.
  ASSERT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0) << "checkpointed on close";
  {
    // Opening for both reading and writing keeps the existing contents; output mode alone would
    // empty the file.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    // Starting past the first 4096 bytes leaves the file header intact, so the file still looks
    // like a database and the damage has to be found deeper in.
    f.seekp(4096 + 100);
    for (int i = 0; i < 8192; ++i) f.put(static_cast<char>(0xA5));
  }
  tw::LogCapture log;
  KeyValueStore store;
  store.open(path);
  EXPECT_EQ(store.getInt("anything", 3), 3);
  store.setInt("candy_count", 8);
  EXPECT_EQ(store.getInt("candy_count"), 8);
  EXPECT_EQ(corruptCopies(dir.path()), 1);
}

TEST(KeyValueStore, UnusablePathFallsBackToMemory) {
  TempDir dir;
  tw::LogCapture log;
  KeyValueStore store;
  // The parent does not exist: nothing to move aside, nowhere to create the file.
  EXPECT_FALSE(store.open(dir.file("missing/settings.sqlite")));
  EXPECT_TRUE(log.containsSubstring("kept in memory"));
  store.setInt("candy_count", 3);
  EXPECT_EQ(store.getInt("candy_count"), 3);
  // An empty path is how a caller can tell that the store is not backed by a file, although sets
  // and gets go on working.
  EXPECT_TRUE(store.path().empty());
}

TEST(KeyValueStore, PathThatIsADirectoryIsMovedAside) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  fs::create_directory(path);
  tw::LogCapture log;
  KeyValueStore store;
  EXPECT_TRUE(store.open(path));
  store.setInt("k", 1);
  EXPECT_EQ(store.getInt("k"), 1);
  // The directory gave up its name, and an ordinary database file now stands in its place.
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(corruptCopies(dir.path()), 1);
}

TEST(KeyValueStore, SharedWorksBeforeOpen) {
  KeyValueStore& shared = KeyValueStore::shared();
  // The shared store outlives each test, so it is closed first to begin from the unopened,
  // in-memory state whatever ran before.
  shared.close();
  shared.setInt("k", 5);
  EXPECT_EQ(shared.getInt("k"), 5);
  TempDir dir;
  ASSERT_TRUE(shared.open(dir.file("settings.sqlite")));
  // Opening a file does not carry over what was set in memory; only the file's contents count from
  // here on.
  EXPECT_FALSE(shared.hasKey("k"));
  // Without this the shared store would stay open on a file in this test's temporary directory
  // after the test ends.
  shared.close();
}

}  // namespace

namespace {

// Writes made together are seen by another connection all at once, never one without the other.
TEST(KeyValueStore, WritesTogetherLandAsOne) {
  TempDir dir;
  const std::string path = dir.file("settings.sqlite");
  KeyValueStore store;
  ASSERT_TRUE(store.open(path));
  store.setInt("candy_count", 20);
  KeyValueStore other;
  ASSERT_TRUE(other.open(path));
  // Starts at -1, a value never stored, so that a callback that did not run cannot pass for a read
  // of 20.
  int seenMidway = -1;
  const bool ok = store.writeTogether([&] {
    store.setInt("candy_count", 520);
    // If the inner call committed by itself, the other connection would already read 520 on the
    // next line. It still sees 20, the last committed value, because only the end of the outer
    // call publishes both writes.
    store.writeTogether([&] { store.setString("receipts", "local-1"); });  // joins the outer one
    seenMidway = other.getInt("candy_count");
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(seenMidway, 20);
  EXPECT_EQ(other.getInt("candy_count"), 520);
  EXPECT_EQ(other.getString("receipts"), "local-1");
}

}  // namespace
