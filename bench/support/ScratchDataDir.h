#pragma once
// A private data directory with the settings store open in it, for benchmarks that run the game:
// closed and removed when it goes, so no run reads another's progress or leaves files behind.

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"

namespace tarnwick::bench {

class ScratchDataDir {
 public:
  explicit ScratchDataDir(const std::string& what)
      : dir_(std::filesystem::temp_directory_path() / ("tarnwick-" + what + "-" + std::to_string(::getpid()))) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    std::filesystem::create_directories(dir_);
    tw::Paths::setDataDir(dir_.string());
    tw::KeyValueStore::shared().open((dir_ / "settings.sqlite").string());
  }
  ~ScratchDataDir() {
    tw::KeyValueStore::shared().close();
    tw::Paths::setDataDir("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;

  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace tarnwick::bench
