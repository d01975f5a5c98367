#include "src/scenes/TutorialHandMotion.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tarnwick {

void TutorialHandMotion::awake() {
  if (auto* rect = getComponent<tw::RectTransform>()) restPosition = rect->anchoredPosition;
}

void TutorialHandMotion::lateUpdate() {
  // lateUpdate runs whatever the time scale, so the hand moves during the freeze too.
  if (auto* rect = getComponent<tw::RectTransform>()) {
    const glm::vec3& offset = transform().localPosition();
    rect->anchoredPosition = restPosition + glm::vec2(offset.x, offset.y);
  }
}

}  // namespace tarnwick
