/*
 * Holds a world-space label at a fixed offset from the camera, measured once in start() and
 * reapplied on update.
 */
#include "src/track/CandyBonusBubbleText.h"

#include "engine/core/Log.h"

#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "src/track/TrackCamera.h"

namespace tarnwick {

void CandyBonusBubbleText::start() {
  tw::GameObject* cam = TrackCamera::main();
  // With no camera the offset is the label's own position, as if the camera stood at the origin.
  posOffset = transform().position() - (cam ? cam->transform().position() : glm::vec3(0.0f));
}

void CandyBonusBubbleText::update() {
  if (tw::GameObject* cam = TrackCamera::main()) transform().setPosition(cam->transform().position() + posOffset);
}

void CandyBonusBubbleText::updateBonusText(int bonus) {
  if (mText) mText->text = tw::concat("+", bonus);
}

void CandyBonusBubbleText::onAnimationComplete() { tw::GameObject::destroy(&gameObject()); }

}  // namespace tarnwick
