/*
 * Saves the whole vehicle array as JSON and, on load, lays the saved progress over the array the
 * caller passes in. Entries are matched by position alone, so reordering the catalogue would give
 * saved unlocks to other vehicles. Each field is checked separately, so one bad value does not
 * cost the rest.
 */
#include "src/garage/VehicleSelectStatusToJSON.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Paths.h"

namespace tarnwick {

std::string VehicleSelectStatusToJSON::filePath() const {
  return tw::Paths::dataDir() + "/" + vehicleSelectJSONFileName;
}

bool VehicleSelectStatusToJSON::saveCurrentVehicleArrayToJSON(const SerializableVehicleSelectItemArray& array) {
  const std::string path = filePath();
  if (!tw::Files::writeTextAtomic(path, tw::Json::dump(toJson(array)))) {
    tw::Log::warning("Could not save vehicle select status to JSON ", path);
    return false;
  }
  tw::Log::info("Saved vehicle select status to JSON ", path);
  return true;
}

void VehicleSelectStatusToJSON::loadCurrentAchievementArrayFromJSON(SerializableVehicleSelectItemArray& array) {
  const std::string path = filePath();
  if (tw::Files::exists(path)) {
    // The stored model references are not read back: only the three progress fields merge.
    std::optional<std::string> text = tw::Files::readText(path, tw::Json::kMaxBytes);
    std::optional<nlohmann::ordered_json> json;
    if (text) json = tw::Json::parse(*text, "vehicle_select_json");
    // Points into json, which therefore has to stay alive and unchanged through the merge.
    const nlohmann::ordered_json* stored = nullptr;
    if (json && json->is_object()) {
      auto it = json->find("vehiclesToUnlockPrefabs");
      if (it != json->end() && it->is_array()) stored = &*it;
    }
    if (stored) {
      auto& items = array.vehiclesToUnlockPrefabs;
      // With six configured entries and four stored ones, the last two keep their configuration;
      // stored entries beyond the catalogue are ignored.
      const size_t n = std::min(items.size(), stored->size());
      // A field that is missing or of the wrong type keeps the configured value.
      for (size_t i = 0; i < n; ++i) {
        const nlohmann::ordered_json& s = (*stored)[i];
        // The stored flag wins in both directions: a stored false locks an entry that is
        // configured as unlocked.
        items[i].hasUnlocked = tw::Json::get<bool>(s, "hasUnlocked", items[i].hasUnlocked);
        // A price nobody could have set (negative, absurd) is a damaged file: keep the configured one.
        const int32_t candies = tw::Json::get<int32_t>(s, "candyToUnlock", items[i].candyToUnlock);
        // Both ends are valid, so a stored 0 makes the entry free, while -1 leaves the configured
        // price.
        if (candies >= 0 && candies <= kMaxStoredCandyToUnlock) items[i].candyToUnlock = candies;
        else tw::Log::warning("vehicle_select_json entry ", i, ": candyToUnlock ", candies, " refused");
        const float price = tw::Json::get<float>(s, "price", items[i].price);
        if (std::isfinite(price) && price >= 0.0f && price <= kMaxStoredPrice) items[i].price = price;
        else tw::Log::warning("vehicle_select_json entry ", i, ": price ", price, " refused");
      }
    } else if (json) {
      // Reached when the text parsed but held no such array; a missing file passes without a
      // warning here.
      tw::Log::warning("vehicle_select_json has no vehicle array; keeping the configured catalogue");
    }
  }
  tw::Log::info("Load vehicle select array data from ", path);
}

}  // namespace tarnwick
