#pragma once
// The vehicle catalogue: the ordered list of everything the player can ride. An entry's position
// is the vehicle index used by the stored selection, the garage and the spawner.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarnwick {

struct SerializableVehicleSelectItem {
  std::string prefabVehicleOriginal;  // template spawned under the character anchor for a run
  std::string prefabVehicleMenu;      // template shown in the garage's scroll list
  int32_t candyToUnlock = 0;          // candies needed to unlock; shown on the unlock button
  float price = 0.0f;                 // carried and stored; nothing reads it
  bool hasUnlocked = false;           // owned: only owned entries can be taken into a run
};

struct SerializableVehicleSelectItemArray {
  std::vector<SerializableVehicleSelectItem> vehiclesToUnlockPrefabs;  // display order
};

// The serializer's text for the whole catalogue, keys in declaration order. Model references are
// written as {"template": name}; readers skip them.
nlohmann::ordered_json toJson(const SerializableVehicleSelectItemArray& array);
// Reads an authored catalogue (assets/data/vehicles.json), model references included. Entries
// with missing or mistyped fields take the record's defaults; a missing array gives nothing.
std::optional<SerializableVehicleSelectItemArray> vehicleCatalogueFromJson(const nlohmann::ordered_json& json);
// Loads the authored catalogue file; nothing (and a log line) when it is missing or unreadable.
std::optional<SerializableVehicleSelectItemArray> loadVehicleCatalogue(const std::string& path);

}  // namespace tarnwick
