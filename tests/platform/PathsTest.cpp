/*
 * Checks how Paths chooses the data, cache and asset directories: each table row sets the
 * environment, asks for the directories and compares the answers with the expected strings.
 * EnvGuard has to name a variable before the test changes it, because it restores just the ones it
 * read on construction. The override given to setDataDir is not an environment variable, so the
 * guard does not undo it and the test clears it itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"
#include "engine/platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using tw::Paths;

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
 public:
  explicit EnvGuard(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      // The flag keeps an unset variable apart from one set to an empty string. The name pointer
      // is stored uncopied and must outlive the guard, as string literals do.
      saved_.push_back({n, v != nullptr, v ? v : ""});
    }
  }
  ~EnvGuard() {
    for (auto& s : saved_) s.had ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
  }
  // An empty value unsets the variable, so a blank table column means "not set".
  static void set(const char* n, const std::string& v) { v.empty() ? unsetenv(n) : setenv(n, v.c_str(), 1); }

 private:
  struct Saved {
    const char* name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
};

TEST(Paths, DataAndCacheDirectoriesFollowTheEnvironment) {
  EnvGuard guard({"TARNWICK_DATA_DIR", "TARNWICK_CACHE_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"});
  TempDir tmp;
  const std::string home = tmp.file("home"), xdg = tmp.file("xdg"), own = tmp.file("own");
  struct Case {
    std::string tarnwick, xdgHome, expectData, expectCache;
  };
  for (const Case& c : {
           Case{"", "", home + "/.local/share/tarnwick", home + "/.cache/tarnwick"},
           Case{"", xdg, xdg + "/tarnwick", xdg + "/tarnwick"},
           Case{"", "relative/ignored", home + "/.local/share/tarnwick", home + "/.cache/tarnwick"},
           Case{own, xdg, own, xdg + "/tarnwick"},
       }) {
    EnvGuard::set("HOME", home);
    // An own directory is used as it stands, without a "/tarnwick" suffix, and moves the data but
    // not the cache, as the fourth row shows.
    EnvGuard::set("TARNWICK_DATA_DIR", c.tarnwick);
    EnvGuard::set("TARNWICK_CACHE_DIR", "");
    EnvGuard::set("XDG_DATA_HOME", c.xdgHome);
    EnvGuard::set("XDG_CACHE_HOME", c.xdgHome);
    EXPECT_EQ(Paths::dataDir(), c.expectData);
    EXPECT_EQ(Paths::cacheDir(), c.expectCache);
    EXPECT_TRUE(fs::is_directory(c.expectData)) << "created on demand";
    EXPECT_TRUE(fs::is_directory(c.expectCache));
  }

  // The command line's --data-dir beats the environment, until cleared.
  EnvGuard::set("TARNWICK_DATA_DIR", own);
  Paths::setDataDir(tmp.file("flag"));
  EXPECT_EQ(Paths::dataDir(), tmp.file("flag"));
  EXPECT_EQ(Paths::dataPath("settings.sqlite"), tmp.file("flag") + "/settings.sqlite");
  Paths::setDataDir("");
  EXPECT_EQ(Paths::dataDir(), own);
}

TEST(Paths, AssetDirectory) {
  EnvGuard guard({"TARNWICK_ASSET_DIR"});
  EnvGuard::set("TARNWICK_ASSET_DIR", "");
  EXPECT_EQ(Paths::assetDir(), TARNWICK_ASSET_DIR);
  EnvGuard::set("TARNWICK_ASSET_DIR", "/somewhere/assets");
  EXPECT_EQ(Paths::assetPath("data/x.json"), "/somewhere/assets/data/x.json");
}

}  // namespace
