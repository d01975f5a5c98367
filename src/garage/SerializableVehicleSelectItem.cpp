/*
 * Converts the vehicle catalogue to and from JSON and loads it from a file. loadVehicleCatalogue()
 * reads the file and hands the parsed tree to vehicleCatalogueFromJson(), while toJson() builds
 * the same layout in the other direction. Reading is strict about the outer shape but lenient
 * inside an entry, so one bad field does not cost the whole list.
 */
#include "src/garage/SerializableVehicleSelectItem.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace tarnwick {

namespace {

using Json = nlohmann::ordered_json;

// Our serializer's form for a reference to a template.
Json templateReference(const std::string& name) {
  Json ref = Json::object();
  ref["template"] = name;
  return ref;
}

// The float as the shortest decimal that reads back to it (0.99, not 0.9900000095367432): the
// serializer widens floats to double, which would print every binary digit.
double shortestDecimal(float f) {
  // JSON has no form for infinity or NaN, so those are written as 0.
  if (!std::isfinite(f)) return 0.0;
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return static_cast<double>(f);
  // to_chars writes no terminating zero, so the string is cut at end before strtod reads it. The
  // float 0.99 becomes the text "0.99" and then the double nearest to that.
  return std::strtod(std::string(buf, end).c_str(), nullptr);
}

// Accepts a plain string or an object: "bus" and {"template": "bus"} both give bus. A missing key
// gives an empty name.
std::string templateName(const Json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  return tw::Json::get<std::string>(*it, "template", "");
}

}  // namespace

nlohmann::ordered_json toJson(const SerializableVehicleSelectItemArray& array) {
  Json items = Json::array();
  for (const SerializableVehicleSelectItem& item : array.vehiclesToUnlockPrefabs) {
    // ordered_json keeps keys in the order they are inserted, so the order of these assignments is
    // the order in the output.
    Json e = Json::object();
    e["prefabVehicleOriginal"] = templateReference(item.prefabVehicleOriginal);
    e["prefabVehicleMenu"] = templateReference(item.prefabVehicleMenu);
    e["candyToUnlock"] = item.candyToUnlock;
    e["price"] = shortestDecimal(item.price);
    e["hasUnlocked"] = item.hasUnlocked;
    items.push_back(std::move(e));
  }
  Json root = Json::object();
  root["vehiclesToUnlockPrefabs"] = std::move(items);
  return root;
}

std::optional<SerializableVehicleSelectItemArray> vehicleCatalogueFromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) return std::nullopt;
  auto it = json.find("vehiclesToUnlockPrefabs");
  if (it == json.end() || !it->is_array()) return std::nullopt;
  SerializableVehicleSelectItemArray out;
  // An entry that is not an object is still added, with default values. Skipping it would shift
  // the later entries, and an entry's position is its vehicle index.
  for (const Json& e : *it) {
    SerializableVehicleSelectItem item;
    if (e.is_object()) {
      item.prefabVehicleOriginal = templateName(e, "prefabVehicleOriginal");
      item.prefabVehicleMenu = templateName(e, "prefabVehicleMenu");
      // The record's own default is passed as the fallback, so the defaults are defined only in
      // the struct.
      item.candyToUnlock = tw::Json::get<int32_t>(e, "candyToUnlock", item.candyToUnlock);
      item.price = tw::Json::get<float>(e, "price", item.price);
      item.hasUnlocked = tw::Json::get<bool>(e, "hasUnlocked", item.hasUnlocked);
    }
    out.vehiclesToUnlockPrefabs.push_back(std::move(item));
  }
  return out;
}

std::optional<SerializableVehicleSelectItemArray> loadVehicleCatalogue(const std::string& path) {
  std::optional<Json> json = tw::Json::readFile(path, "vehicle catalogue");
  if (!json) {
    tw::Log::warning("Vehicle catalogue ", path, " cannot be read");
    return std::nullopt;
  }
  // The two warnings tell a file that could not be read from one that parsed but lacks the
  // expected array. The caller gets nullopt either way.
  auto catalogue = vehicleCatalogueFromJson(*json);
  if (!catalogue) tw::Log::warning("Vehicle catalogue ", path, " has no \"vehiclesToUnlockPrefabs\" array");
  return catalogue;
}

}  // namespace tarnwick
