#pragma once
// Reads the authored obstacle pattern library (assets/data/obstracle_patterns.json) and checks
// every pattern against the invariants the generator relies on: at most kMaxRows rows, three
// entries per row, a known template in every entry, gaps and speeds zero or positive. A pattern
// that breaks one is left out with an error line naming it, so one authoring slip never takes
// the track down; its slot stays as an empty pattern, so every later pattern keeps its index.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/track/SerializedObstracle.h"

namespace tarnwick {

class ObstraclePatternLoader {
 public:
  // Answers whether a template of that name exists; an empty check accepts every name.
  using TemplateCheck = std::function<bool(std::string_view)>;

  struct Result {
    SerializedObstracleArrrayOFObstracleArray library;
    std::vector<std::string> errors;  // one line per rejected pattern or unreadable file
  };

  static constexpr const char* kFileName = "data/obstracle_patterns.json";
  // The generator lays a whole pattern at once; authored ones have a handful of rows.
  static constexpr size_t kMaxRows = 64;

  // Text that cannot be parsed gives an empty library and one error.
  static Result parse(std::string_view json, const TemplateCheck& templateExists = {});
  // The file under the asset directory; a missing file is an error like any other.
  static Result load(const TemplateCheck& templateExists = {});
  static Result loadFile(const std::string& path, const TemplateCheck& templateExists = {});

  // Empty when the pattern keeps every invariant, else why not.
  static std::string check(const SerializedObstracleArray& pattern, const TemplateCheck& templateExists = {});
};

}  // namespace tarnwick
