/*
 * Applies animated values to the group: interactable switches at 0.5, alpha is clamped, and other
 * properties return false.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace tw {

bool CanvasGroup::setAnimatedValue(TrackProperty property, float value) {
  if (property == TrackProperty::Interactable) {
    interactable = value >= 0.5f;
    return true;
  }
  if (property != TrackProperty::Alpha) return false;
  alpha = std::clamp(value, 0.0f, 1.0f);
  return true;
}

}  // namespace tw
