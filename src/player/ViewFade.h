#pragma once
// Fades an object out while it would hide the child: while it stands between the main camera
// and the child (the camera inside it counts), or while it is close to the camera and would
// fill the screen. It comes back once clear. Put on obstacles, pickups and the school bus.
//
// The fade swaps each of the object's renderers onto a see-through copy of its own material
// and back, so nothing changes for objects that are not fading. Seen from inside, a faded
// object shows nothing: its faces all point away from the camera.

#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Material;
class MeshRenderer;
}  // namespace tw

namespace tarnwick {

class LevelManager;

class ViewFade : public tw::Component {
 public:
  float fadedAlpha = 0.2f;          // opacity while in the way
  float fadeOutSpeed = 30.0f;       // opacity per second: clear within a frame or two
  float fadeInSpeed = 6.0f;         // opacity per second: back gently
  float nearCameraDistance = 2.0f;  // units: closer to the camera than this, it fades as well
  float margin = 0.6f;              // units around the child's bounds kept clear, so a fade starts early
  // For an object the child passes through (the bus): units ahead of him at which it already
  // fades, so it is clear before he is inside it. 0 for things he must see to avoid.
  float passThroughLead = 0.0f;

  // 1 when fully shown.
  float alpha() const { return alpha_; }

  // Points of the child the camera must see: his middle, head, feet and sides, taken from his
  // bounds; `margin` pushes the head and sides outwards so a fade can start early. The feet
  // stay just above his soles: whatever he stands on never hides them.
  static std::array<glm::vec3, 7> sightPoints(const tw::Bounds& child, float margin);
  // Whether the straight segment from a to b passes through a triangle of the mesh drawn by
  // this renderer (its world bounds first, then its triangles).
  static bool segmentHitsRenderer(const tw::MeshRenderer& renderer, const glm::vec3& a, const glm::vec3& b);

  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  struct Part {
    tw::Ref<tw::MeshRenderer> renderer;
    std::shared_ptr<tw::Material> own;    // the material the object draws with when shown
    std::shared_ptr<tw::Material> faded;  // its see-through copy, made on the first fade
  };
  bool inTheWay(const glm::vec3& camera) const;
  bool childBounds(tw::Bounds& out) const;
  void apply();

  std::vector<Part> parts_;
  mutable std::vector<tw::Bounds> shown_;  // world bounds of the parts drawn this frame
  mutable tw::Ref<LevelManager> level_;
  float alpha_ = 1.0f;
};

}  // namespace tarnwick
