/*
 * Reads and writes the stored achievement list. readStored() first tells what lies at the path,
 * and both directions decide by its answer: a load takes over the list only when it is Ours, while
 * a save gives up on a file it cannot read. The caller's array stays as it was in every other case
 * of a load.
 */
#include "src/achievements/AchievementToJSON.h"

#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Paths.h"

namespace tarnwick {

namespace {

// Foreign covers text that does not parse as well as JSON of another shape; Unreadable means the
// file exists but its text could not be had, so nothing is known about it.
enum class Stored { None, Ours, Foreign, Unreadable };

// What lies at path; `list` is set when it is one of ours.
Stored readStored(const std::string& path, std::optional<AchievementsArray>& list) {
  if (!tw::Files::exists(path)) return Stored::None;
  std::optional<std::string> text = tw::Files::readText(path);
  if (!text) return Stored::Unreadable;
  if (std::optional<nlohmann::ordered_json> json = tw::Json::parse(*text, "achievement_json"))
    list = achievementsFromJson(*json);
  // The answer rests on `list` itself, so callers must pass it in empty.
  return list ? Stored::Ours : Stored::Foreign;
}

}  // namespace

std::string AchievementToJSON::filePath() const { return tw::Paths::dataDir() + "/" + achievementJSONFileName; }

bool AchievementToJSON::saveCurrentAchievementArrayToJSON(const AchievementsArray& array) {
  const std::string path = filePath();
  std::optional<AchievementsArray> present;
  // `present` only serves the check; its goals are not merged into what is written.
  switch (readStored(path, present)) {
    case Stored::None:
    case Stored::Ours: break;
    case Stored::Foreign: {
      std::error_code ec;
      const std::string aside = tw::Files::moveAside(path, ec);
      if (ec) {
        tw::Log::warning("achievement_json is not an achievement list and cannot be moved aside (", ec.message(), ")");
      } else {
        tw::Log::warning("achievement_json is not an achievement list; kept as ", aside);
      }
      break;
    }
    case Stored::Unreadable:
      // Whatever the player has there may still be good; it is not replaced unread.
      tw::Log::warning("Could not save achievement to JSON ", path, ": the present file cannot be read");
      return false;
  }
  // Granted mid-run: the disk flush happens on the writer's thread, not in the frame.
  if (!tw::FileWriter::shared().save(path, tw::Json::dump(toJson(array)))) {
    tw::Log::warning("Could not save achievement to JSON ", path);
    return false;
  }
  tw::Log::info("Saved achievement to JSON ", path);
  return true;
}

void AchievementToJSON::loadCurrentAchievementArrayFromJSON(AchievementsArray& array) {
  const std::string path = filePath();
  std::optional<AchievementsArray> stored;
  const Stored found = readStored(path, stored);
  // With no file yet, neither branch runs and the configured list stands without a warning.
  if (found == Stored::Ours) {
    array = std::move(*stored);
  } else if (found != Stored::None) {
    tw::Log::warning("achievement_json cannot be used; keeping the configured list");
  }
  tw::Log::info("Load array data from ", path);
}

}  // namespace tarnwick
