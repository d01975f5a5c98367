#pragma once
// An authored goal with its candy reward, and the list that holds them. The list is what the
// file "achievement_json" stores whole: definitions and progress together.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarnwick {

class AchievementItem {
 public:
  // The run value a goal measures. Stored as its number; a number the game does not know is
  // kept (and written back) as it is, and such a goal is only ever granted by its identifier.
  enum class FIRST_VARIABLE : int32_t { SCORE = 0, CANDY = 1, EMPTY = 2 };
  // Kept with the goal; every threshold goal is met by a strict greater-than whatever this says.
  enum class LOGIC : int32_t { GREATER_THAN = 0, LESS_THAN = 1, EQUALS = 2, NONE = 3 };

  std::string idAchievement;           // game events grant goals by it ("candy_blast")
  std::string titleAchievement;        // shown in the run's banner and the list
  std::string descriptionAchievement;  // shown with the title
  FIRST_VARIABLE firstVariable = FIRST_VARIABLE::SCORE;
  LOGIC logic = LOGIC::GREATER_THAN;
  int32_t compareWith = 0;  // threshold: met when the run value exceeds it
  int32_t bonusCandy = 5;   // candies granted when met
  bool hasAchieved = false;  // met once, never met twice

  // The candies a grant pays: a negative reward in a file pays nothing rather than taking
  // candies away.
  int32_t reward() const { return bonusCandy > 0 ? bonusCandy : 0; }
};

// "SCORE", "CANDY", "EMPTY", or the number of a value the game does not know.
std::string variableName(AchievementItem::FIRST_VARIABLE v);

class AchievementsArray {
 public:
  // Shared, not copied: the evaluation's groups and queue point at these same items, so a flag
  // set through any of them is seen by all.
  std::vector<std::shared_ptr<AchievementItem>> achievements;

  // A list of new items with the same content, for a component that holds its own list.
  AchievementsArray clone() const;
};

// The serializer's text for the whole list: {"achievements":[{...}]} with the item keys in
// declaration order and the enumerations as their numbers.
nlohmann::ordered_json toJson(const AchievementsArray& array);

// Reads a stored or authored list. nullopt when it is not one of ours: not an object, no
// "achievements" array, or an entry that is not an object. Fields that are missing or of
// another type take the record's defaults.
std::optional<AchievementsArray> achievementsFromJson(const nlohmann::ordered_json& json);

// The authored list (assets/data/achievements.json); an empty list and a log line when it
// cannot be read.
AchievementsArray loadAuthoredAchievements(const std::string& path);

}  // namespace tarnwick
