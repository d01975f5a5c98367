#pragma once
// The floating "+N" label of a candy streak bonus. It keeps its place on screen by travelling
// with the camera, and removes itself when its pop-up animation ends.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class WorldText;
}

namespace tarnwick {

class CandyBonusBubbleText : public tw::Component {
 public:
  tw::Ref<tw::WorldText> mText;

  void updateBonusText(int bonus);
  // Called by the event at the end of the pop-up clip.
  void onAnimationComplete();

  void start() override;
  void update() override;

 private:
  glm::vec3 posOffset{0.0f};  // from the camera, fixed on the first frame
};

}  // namespace tarnwick
