// The stored achievement list "achievement_json" as the achievement components load it from
// the data directory, then saved again (which moves a foreign file aside first).

#include "fuzz/FuzzTarget.h"
#include "src/achievements/AchievementToJSON.h"

TW_FUZZ_TARGET(achievements) {
  tarnwick::AchievementToJSON files;
  tw::fuzz::writeScratch(files.achievementJSONFileName, tw::fuzz::text(data, size));
  tarnwick::AchievementsArray list;
  list.achievements.push_back(std::make_shared<tarnwick::AchievementItem>());
  files.loadCurrentAchievementArrayFromJSON(list);
  files.saveCurrentAchievementArrayToJSON(list);
  tw::fuzz::clearScratch();
  return 0;
}
