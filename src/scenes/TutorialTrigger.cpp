#include "src/scenes/TutorialTrigger.h"

#include "engine/physics/Physics.h"
#include "src/game/GameLayers.h"
#include "src/game/TutorialConfig.h"

namespace tarnwick {

TutorialConfig& addTutorialTrigger(tw::GameObject& obstacle, TutorialSwipes swipes, float lead, float laneWidth) {
  tw::GameObject* trigger = tw::GameObject::create(kTutorialTriggerName, &obstacle.transform());
  trigger->setLayer(kLayerPickup);
  trigger->transform().setLocalPosition({0.0f, 0.0f, -lead});
  auto& box = trigger->addComponent<tw::BoxCollider>();
  box.isTrigger = true;
  // Narrower than the lane, so a child passing in the next lane does not brush it; a unit deep,
  // so even a long frame at top speed cannot step over it.
  box.size = glm::vec3(laneWidth * 0.5f, 2.0f, 1.0f);
  box.center = glm::vec3(0.0f, 1.0f, 0.0f);
  auto& config = trigger->addComponent<TutorialConfig>();
  config.canMoveLeft = swipes.left;
  config.canMoveRight = swipes.right;
  config.canMoveUp = swipes.up;
  config.canMoveDown = swipes.down;
  return config;
}

}  // namespace tarnwick
