// The authored vehicle catalogue (assets/data/vehicles.json) as the game reads it at start-up,
// and its dump read back.

#include "engine/platform/Json.h"
#include "fuzz/FuzzTarget.h"
#include "src/garage/SerializableVehicleSelectItem.h"

TW_FUZZ_TARGET(catalogue) {
  std::optional<tw::Json::Value> json = tw::Json::parse(tw::fuzz::text(data, size), "vehicle catalogue");
  if (!json) return 0;
  if (auto catalogue = tarnwick::vehicleCatalogueFromJson(*json)) {
    const std::string again = tw::Json::dump(tarnwick::toJson(*catalogue));
    if (auto back = tw::Json::parse(again, "vehicle catalogue")) tarnwick::vehicleCatalogueFromJson(*back);
  }
  return 0;
}
