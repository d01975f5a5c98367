#pragma once
// Scene-wide look: fog, ambient light and the sky gradient. Scene builders set these.

#include <glm/vec3.hpp>

namespace tw {

struct RenderSettings {
  static inline bool fog = true;
  static inline glm::vec3 fogColor{0.80f, 0.90f, 1.00f};     // also the sky at the horizon
  static inline float fogStart = 35.0f;                      // world units from the camera
  static inline float fogEnd = 140.0f;
  static inline glm::vec3 skyColor{0.42f, 0.70f, 0.98f};     // sky at the top of the screen
  static inline glm::vec3 ambientColor{0.42f, 0.46f, 0.58f}; // light from every side
  static inline glm::vec3 rimColor{1.0f, 0.95f, 0.85f};      // edge light that lifts silhouettes
  static inline float rimStrength = 0.28f;
  static inline bool skyGradient = true;                     // false: clear to the camera colour

  static void reset() {
    fog = true;
    fogColor = {0.80f, 0.90f, 1.00f};
    fogStart = 35.0f;
    fogEnd = 140.0f;
    skyColor = {0.42f, 0.70f, 0.98f};
    ambientColor = {0.42f, 0.46f, 0.58f};
    rimColor = {1.0f, 0.95f, 0.85f};
    rimStrength = 0.28f;
    skyGradient = true;
  }
};

}  // namespace tw
