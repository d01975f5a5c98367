#pragma once
// The obstacle pattern library: library -> patterns -> rows -> one entry per lane. Plain
// records; the generator (ObstracleController) owns the one library and reads it at run time.
//
// A template is named by its registered name: the registry holds one template per name, so the
// name is the template's identity. Empty lanes use the "obstracle_blank" template, never an
// empty name.

#include <array>
#include <string>
#include <vector>

namespace tarnwick {

inline constexpr const char* kObstracleBlankName = "obstracle_blank";

// One lane entry.
struct SerializableObstracleInfo {
  std::string obstraclePrefab;    // template created in this lane; empty = no template
  float velocityObstracle = 0.0f;  // units/s towards the player once near; 0 for still obstacles
  float lengthObstracle = 0.0f;    // template length along Z (units), written by the authoring step

  bool isBlank() const { return obstraclePrefab == kObstracleBlankName; }
};

// One row: exactly three entries, left (0), middle (1), right (2).
struct SerializedObstracle {
  float positionWRTToPreviousElement = 0.0f;  // gap before this row (units)
  float elementsMaxLengthAlongZ = 0.0f;       // row length (units); the authoring step fills it
  bool interchangeLaneForElements = false;    // shuffle the lanes each time the row is laid
  std::vector<SerializableObstracleInfo> obstracleArray = std::vector<SerializableObstracleInfo>(3);
};

// One pattern: its rows in order along +Z.
struct SerializedObstracleArray {
  std::string name;  // authoring label, used in log lines about the pattern
  std::vector<SerializedObstracle> mObstracleArray;
};

// The library. The index is the pattern number; the generator draws only among the first
// ArrayIndexUnlocked, so easy patterns come first.
struct SerializedObstracleArrrayOFObstracleArray {
  std::vector<SerializedObstracleArray> mSerializedObstracleArray;
};

}  // namespace tarnwick
