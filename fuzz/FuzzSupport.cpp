/*
 * Holds the list of fuzz targets and the scratch directory they share for the life of the process.
 * Registrations fill the list before main; setUp then makes the scratch directory the data
 * directory, so a file placed by writeScratch is found by code that reads from there, and
 * clearScratch empties it between inputs.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "fuzz/FuzzTarget.h"

namespace tw::fuzz {

namespace fs = std::filesystem;

// The list is built on the first call, so a registration in any file can append to it whatever
// order static initialisation takes.
std::vector<std::pair<std::string, Entry>>& targets() {
  static std::vector<std::pair<std::string, Entry>> all;
  return all;
}

const std::string& scratchDir() {
  static const std::string dir = [] {
    // Memory-backed where there is one: the store's targets write a file per input.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // mkdtemp overwrites the X's in place, so the pattern must be a mutable string and afterwards
    // holds the real path.
    std::string pattern = (base / "tw-fuzz-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()) ? pattern : fs::temp_directory_path().string());
  }();
  return dir;
}

void setUp() {
  static const bool done = [] {
    Log::setConsoleEnabled(false);
    // Calling scratchDir() before std::atexit matters: its string is then destroyed only after the
    // exit handler has used it.
    Paths::setDataDir(scratchDir());
    // The directory goes with the process, however it ends.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scratchDir(), ec);
    });
    return true;
  }();
  (void)done;
}

std::string writeScratch(const std::string& name, std::string_view bytes) {
  const std::string path = scratchDir() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void clearScratch() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(scratchDir(), ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace tw::fuzz
