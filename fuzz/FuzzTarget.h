#pragma once
// One fuzz target per file in fuzz/targets:
//
//   TW_FUZZ_TARGET(patterns) { ObstraclePatternLoader::parse(tw::fuzz::text(data, size)); return 0; }
//
// Under libFuzzer (scripts/fuzz, clang) the body is LLVMFuzzerTestOneInput. Everywhere else every
// target registers itself with the replay runner, through which the tests feed each one its seed
// corpus and every reproducer (fuzz/corpus/<name>, fuzz/reproducers/<name>).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

std::vector<std::pair<std::string, Entry>>& targets();

struct Registration {
  Registration(const char* name, Entry entry) { targets().emplace_back(name, entry); }
};

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Once per process: the log stays off the console (a line per input would be most of the
// work), and a private scratch directory serves as the data directory.
void setUp();
const std::string& scratchDir();
// Writes bytes as name in the scratch directory; returns its path.
std::string writeScratch(const std::string& name, std::string_view bytes);
// Empties the scratch directory, so what a reader moved aside does not pile up.
void clearScratch();

}  // namespace tw::fuzz

#ifdef TW_LIBFUZZER
#define TW_FUZZ_TARGET(name)                                                       \
  static int twFuzz_##name(const uint8_t* data, size_t size);                      \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {        \
    ::tw::fuzz::setUp();                                                           \
    return twFuzz_##name(data, size);                                              \
  }                                                                                \
  static int twFuzz_##name(const uint8_t* data, size_t size)
#else
#define TW_FUZZ_TARGET(name)                                                       \
  static int twFuzz_##name(const uint8_t* data, size_t size);                      \
  static ::tw::fuzz::Registration twFuzzRegistration_##name(#name, &twFuzz_##name); \
  static int twFuzz_##name(const uint8_t* data, size_t size)
#endif
