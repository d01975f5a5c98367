#pragma once
// Stores the catalogue's unlock state in the file "vehicle_select_json" of the data directory and
// merges it back into the configured catalogue.

#include <string>

#include "src/garage/SerializableVehicleSelectItem.h"

namespace tarnwick {

class VehicleSelectStatusToJSON {
 public:
  std::string vehicleSelectJSONFileName = "vehicle_select_json";

  // Stored prices outside 0..kMaxStoredPrice are refused at the merge (the configured one stays).
  static constexpr int32_t kMaxStoredCandyToUnlock = 10'000'000;
  static constexpr float kMaxStoredPrice = 1'000'000.0f;

  // Replaces the file whole (written aside and renamed, so a crash never leaves half a file).
  // False, with a log line, when the file could not be written.
  bool saveCurrentVehicleArrayToJSON(const SerializableVehicleSelectItemArray& array);
  // Copies hasUnlocked, candyToUnlock and price of each stored entry into the catalogue entry at
  // the same position, as far as both reach. A file that cannot be read leaves the catalogue as
  // configured.
  void loadCurrentAchievementArrayFromJSON(SerializableVehicleSelectItemArray& array);

  std::string filePath() const;
};

}  // namespace tarnwick
