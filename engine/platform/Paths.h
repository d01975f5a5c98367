#pragma once
// Where the game keeps its files. The persistent data directory holds progress and settings,
// the cache directory throw-away files (the shared screenshot), the asset directory the
// authored tables and fonts that travel with the build.
//
// data:  --data-dir, else $TARNWICK_DATA_DIR, else $XDG_DATA_HOME/tarnwick, else ~/.local/share/tarnwick
// cache: setCacheDir, else $TARNWICK_CACHE_DIR, else $XDG_CACHE_HOME/tarnwick, else ~/.cache/tarnwick
// asset: $TARNWICK_ASSET_DIR, else the build's asset directory
//
// The data and cache directories are created the first time they are asked for.

#include <string>
#include <string_view>

namespace tw {

class Paths {
 public:
  static std::string dataDir();
  static std::string cacheDir();
  static std::string assetDir();

  // A file name inside one of the directories.
  static std::string dataPath(std::string_view name);
  static std::string cachePath(std::string_view name);
  static std::string assetPath(std::string_view name);

  // Overrides (command line, tests); an empty string returns to the environment's choice.
  static void setDataDir(std::string dir);
  static void setCacheDir(std::string dir);
  static void setAssetDir(std::string dir);
};

}  // namespace tw
