#pragma once
// Loads and saves the achievement list as the file "achievement_json" in the data directory.
// There is no merge: a stored list replaces the configured one whole. Callers make a fresh
// instance for every load or save.

#include <string>

#include "src/achievements/AchievementItem.h"

namespace tarnwick {

class AchievementToJSON {
 public:
  std::string achievementJSONFileName = "achievement_json";

  // Replaces the file whole (written aside and renamed, so a crash never leaves half a file).
  // A file there that is not one of ours is first moved aside, so the player's data is never
  // overwritten unread. False, with a warning, when the file could not be written.
  bool saveCurrentAchievementArrayToJSON(const AchievementsArray& array);
  // Replaces `array` with the stored list when there is one. A file that is not one of ours
  // (not JSON, no list, entries that are not records) leaves the configured list standing.
  void loadCurrentAchievementArrayFromJSON(AchievementsArray& array);

  std::string filePath() const;
};

}  // namespace tarnwick
