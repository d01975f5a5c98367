// Replays files through the fuzz targets without libFuzzer: `fuzz_replay TARGET PATH...`, each
// PATH a file or a directory of files. A crash or a sanitizer report fails the run; anything
// else passes. CI replays every seed and reproducer this way, in seconds.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET [FILE|DIR]...\ntargets:");
    for (const auto& [name, entry] : tw::fuzz::targets()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const auto& all = tw::fuzz::targets();
  const auto target = std::find_if(all.begin(), all.end(), [&](const auto& t) { return t.first == argv[1]; });
  if (target == all.end()) {
    std::fprintf(stderr, "fuzz_replay: no target \"%s\"\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const auto& e : fs::directory_iterator(argv[i], ec))
        if (e.is_regular_file() && e.path().filename() != ".keep") files.push_back(e.path());
    } else if (fs::is_regular_file(argv[i], ec)) {
      files.emplace_back(argv[i]);
    }
  }
  std::sort(files.begin(), files.end());
  tw::fuzz::setUp();
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    target->second(bytes.data(), bytes.size());
  }
  std::printf("fuzz_replay %s: %zu inputs\n", argv[1], files.size());
  return 0;
}
