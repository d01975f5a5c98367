/*
 * Works out where files live by asking sources in a fixed order and taking the first non-empty
 * answer: a process-wide override, then an environment variable, then a default. The getters
 * decide afresh on each call, so a changed override or variable takes effect at the next one.
 * Asking for the data or cache directory also tries to create it, while the asset directory is
 * returned without touching the disk.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

#ifndef TARNWICK_ASSET_DIR
#define TARNWICK_ASSET_DIR "assets"
#endif

namespace tw {

namespace fs = std::filesystem;

namespace {

struct Overrides {
  std::string data;
  std::string cache;
  std::string asset;
};
// Built on first use, so a setter that runs during static initialisation still finds it
// constructed.
Overrides& overrides() {
  static Overrides o;
  return o;
}

// Unset and empty variables both come back empty, so callers need just one test.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string homeDir() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// The XDG rule: a relative value is invalid and ignored.
std::string xdgBase(const char* variable, const char* fallbackUnderHome) {
  // With XDG_DATA_HOME set to "share" the value is skipped and the result is ~/.local/share.
  std::string base = env(variable);
  if (!base.empty() && fs::path(base).is_absolute()) return base;
  return (fs::path(homeDir()) / fallbackUnderHome).string();
}

std::string ensureDir(std::string dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    // The error_code overloads report failure through ec instead of throwing.
    fs::create_directories(dir, ec);
    // Carry on: every later read or write of a file in it fails softly and says so.
    if (ec) Log::warning("Paths: cannot create ", dir, ": ", ec.message());
  }
  return dir;
}

// An absolute name replaces dir altogether, as fs::path's operator/ does.
std::string join(const std::string& dir, std::string_view name) {
  return (fs::path(dir) / fs::path(std::string(name))).string();
}

}  // namespace

std::string Paths::dataDir() {
  std::string dir = overrides().data;
  if (dir.empty()) dir = env("TARNWICK_DATA_DIR");
  if (dir.empty()) dir = (fs::path(xdgBase("XDG_DATA_HOME", ".local/share")) / "tarnwick").string();
  return ensureDir(dir);
}

std::string Paths::cacheDir() {
  std::string dir = overrides().cache;
  if (dir.empty()) dir = env("TARNWICK_CACHE_DIR");
  if (dir.empty()) dir = (fs::path(xdgBase("XDG_CACHE_HOME", ".cache")) / "tarnwick").string();
  return ensureDir(dir);
}

std::string Paths::assetDir() {
  if (!overrides().asset.empty()) return overrides().asset;
  std::string dir = env("TARNWICK_ASSET_DIR");
  return dir.empty() ? std::string(TARNWICK_ASSET_DIR) : dir;
}

std::string Paths::dataPath(std::string_view name) { return join(dataDir(), name); }
std::string Paths::cachePath(std::string_view name) { return join(cacheDir(), name); }
std::string Paths::assetPath(std::string_view name) { return join(assetDir(), name); }

void Paths::setDataDir(std::string dir) { overrides().data = std::move(dir); }
void Paths::setCacheDir(std::string dir) { overrides().cache = std::move(dir); }
void Paths::setAssetDir(std::string dir) { overrides().asset = std::move(dir); }

}  // namespace tw
