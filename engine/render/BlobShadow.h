#pragma once
// A soft dark disc on the ground under a character or vehicle. It shrinks and fades as the
// object rises, which reads as height on a small screen better than a real shadow does.

#include "engine/core/Component.h"

namespace tw {

class BlobShadow : public Component {
 public:
  ~BlobShadow() override;

  float radius = 0.5f;         // world units at ground level
  float opacity = 0.5f;        // 0..1 at ground level
  float groundHeight = 0.0f;   // world y of the ground the disc lies on
  float fadeHeight = 4.0f;     // height above ground at which the disc is gone (world units)

  // Disc scale and opacity for the object's current height above the ground.
  float currentRadius() const;
  float currentOpacity() const;

  void onEnable() override;
  void onDisable() override;
  int& registrySlot() { return slot_; }

 private:
  float heightFactor() const;
  int slot_ = -1;
};

}  // namespace tw
