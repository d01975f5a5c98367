/*
 * Converts achievement lists to and from JSON and loads the authored list. Reading is strict about
 * structure but lenient about fields: the root, its array and each entry must have the right type,
 * while each field is read with a default item's value as its fallback. Writing turns null entries
 * into default items, so what is saved passes those structure checks when read back. The two item
 * functions share their key names and have to change together.
 */
#include "src/achievements/AchievementItem.h"

#include "engine/core/Log.h"
#include "engine/platform/Json.h"

namespace tarnwick {

namespace {

using Json = nlohmann::ordered_json;

Json itemToJson(const AchievementItem& item) {
  Json e = Json::object();
  e["idAchievement"] = item.idAchievement;
  e["titleAchievement"] = item.titleAchievement;
  e["descriptionAchievement"] = item.descriptionAchievement;
  // Both enumerations are stored as numbers, so renumbering their values would change the meaning
  // of lists already saved.
  e["firstVariable"] = static_cast<int32_t>(item.firstVariable);
  e["logic"] = static_cast<int32_t>(item.logic);
  e["compareWith"] = item.compareWith;
  e["bonusCandy"] = item.bonusCandy;
  e["hasAchieved"] = item.hasAchieved;
  return e;
}

// Each fallback is the value the new item already holds, so the defaults live in AchievementItem
// alone. Keys not read here are dropped and will be missing after the next save.
AchievementItem itemFromJson(const Json& e) {
  AchievementItem item;
  item.idAchievement = tw::Json::get<std::string>(e, "idAchievement", item.idAchievement);
  item.titleAchievement = tw::Json::get<std::string>(e, "titleAchievement", item.titleAchievement);
  item.descriptionAchievement = tw::Json::get<std::string>(e, "descriptionAchievement", item.descriptionAchievement);
  // Any 32-bit number is a value of the enumeration, known or not, so it survives a save.
  item.firstVariable = static_cast<AchievementItem::FIRST_VARIABLE>(
      tw::Json::get<int32_t>(e, "firstVariable", static_cast<int32_t>(item.firstVariable)));
  item.logic = static_cast<AchievementItem::LOGIC>(tw::Json::get<int32_t>(e, "logic", static_cast<int32_t>(item.logic)));
  item.compareWith = tw::Json::get<int32_t>(e, "compareWith", item.compareWith);
  item.bonusCandy = tw::Json::get<int32_t>(e, "bonusCandy", item.bonusCandy);
  item.hasAchieved = tw::Json::get<bool>(e, "hasAchieved", item.hasAchieved);
  return item;
}

}  // namespace

std::string variableName(AchievementItem::FIRST_VARIABLE v) {
  switch (v) {
    case AchievementItem::FIRST_VARIABLE::SCORE: return "SCORE";
    case AchievementItem::FIRST_VARIABLE::CANDY: return "CANDY";
    case AchievementItem::FIRST_VARIABLE::EMPTY: return "EMPTY";
  }
  // A number loaded from a file that matches no named value gets here and is returned as its
  // digits.
  return std::to_string(static_cast<int32_t>(v));
}

// Copies the items themselves, not just the pointers, so setting hasAchieved in the copy leaves
// the original alone. A null entry becomes a default item, which keeps the size and every index
// the same.
AchievementsArray AchievementsArray::clone() const {
  AchievementsArray copy;
  copy.achievements.reserve(achievements.size());
  for (const auto& item : achievements)
    copy.achievements.push_back(std::make_shared<AchievementItem>(item ? *item : AchievementItem{}));
  return copy;
}

nlohmann::ordered_json toJson(const AchievementsArray& array) {
  Json items = Json::array();
  for (const auto& item : array.achievements) items.push_back(itemToJson(item ? *item : AchievementItem{}));
  Json root = Json::object();
  root["achievements"] = std::move(items);
  return root;
}

// One entry that is not an object rejects the whole list, so callers never get a partial one. An
// empty array is valid and gives an empty list, which is different from nullopt.
std::optional<AchievementsArray> achievementsFromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) return std::nullopt;
  auto it = json.find("achievements");
  if (it == json.end() || !it->is_array()) return std::nullopt;
  AchievementsArray out;
  out.achievements.reserve(it->size());
  for (const Json& e : *it) {
    if (!e.is_object()) return std::nullopt;
    out.achievements.push_back(std::make_shared<AchievementItem>(itemFromJson(e)));
  }
  return out;
}

// A file that cannot be read and one with the wrong structure end the same way, with a warning and
// an empty list. A valid file with no entries also gives an empty list, but without this warning.
AchievementsArray loadAuthoredAchievements(const std::string& path) {
  std::optional<Json> json = tw::Json::readFile(path, "achievement list");
  std::optional<AchievementsArray> list;
  if (json) list = achievementsFromJson(*json);
  if (!list) {
    tw::Log::warning("Achievement list ", path, " cannot be read; the game has no achievements");
    return {};
  }
  return std::move(*list);
}

}  // namespace tarnwick
