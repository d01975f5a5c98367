// The obstacle pattern library (assets/data/obstracle_patterns.json) through the loader's
// checks, with the template check the game scene uses.

#include "fuzz/FuzzTarget.h"
#include "src/track/ObstraclePatternLoader.h"

TW_FUZZ_TARGET(patterns) {
  tarnwick::ObstraclePatternLoader::parse(tw::fuzz::text(data, size), [](std::string_view name) {
    return name == "obstracle_blank" || name == "barrier_low" || name == "barrier_high" || name == "van";
  });
  return 0;
}
