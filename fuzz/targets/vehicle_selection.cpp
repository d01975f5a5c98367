// The stored unlock state "vehicle_select_json", merged into the configured catalogue the way
// the garage loads it from the data directory, then saved again.

#include "fuzz/FuzzTarget.h"
#include "src/garage/VehicleSelectStatusToJSON.h"

TW_FUZZ_TARGET(vehicle_selection) {
  tarnwick::VehicleSelectStatusToJSON files;
  tw::fuzz::writeScratch(files.vehicleSelectJSONFileName, tw::fuzz::text(data, size));
  tarnwick::SerializableVehicleSelectItemArray catalogue;
  for (int i = 0; i < 5; ++i) catalogue.vehiclesToUnlockPrefabs.push_back({"v", "v_menu", 100 * i, 0.0f, i == 0});
  files.loadCurrentAchievementArrayFromJSON(catalogue);
  files.saveCurrentVehicleArrayToJSON(catalogue);
  tw::fuzz::clearScratch();
  return 0;
}
