#pragma once
// Fades and gates a UI subtree: alpha multiplies everything below it; interactable false makes
// its widgets ignore presses (they still block what lies beneath); blocksRaycasts false lets
// presses fall through the whole subtree. Clips drive alpha through the Alpha track and
// interactable through the Interactable track.

#include "engine/animation/AnimationTarget.h"
#include "engine/core/Component.h"

namespace tw {

class CanvasGroup : public Component, public AnimationTarget {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  bool setAnimatedValue(TrackProperty property, float value) override;
};

}  // namespace tw
