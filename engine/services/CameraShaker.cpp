/*
 * Keeps a list of live shakes and lays their sum over the camera's placement for the drawn part of
 * each frame. shakeOnce() adds to the list, apply() advances it and moves the transform after late
 * update, and restore() undoes the move at the end of the frame. The two hooks exist only between
 * onEnable() and onDisable().
 */
#include "engine/services/CameraShaker.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tw {

namespace {

// NaN, infinite and negative values become 0, which for a fade time means there is no such fade.
float sane(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// Negative influences are kept, since they just mirror an axis.
glm::vec3 sane(const glm::vec3& v) {
  return {std::isfinite(v.x) ? v.x : 0.0f, std::isfinite(v.y) ? v.y : 0.0f, std::isfinite(v.z) ? v.z : 0.0f};
}

}  // namespace

CameraShaker::CameraShaker() { current_ = this; }

void CameraShaker::shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  shakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, defaultPositionInfluence, defaultRotationInfluence);
}

void CameraShaker::shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                             const glm::vec3& positionInfluence, const glm::vec3& rotationInfluence) {
  if (!std::isfinite(magnitude) || magnitude <= 0.0f) {
    Log::info("CameraShaker: shake of magnitude ", magnitude, " ignored");
    return;
  }
  // Each shake starts at its own place in the noise so two shakes never wobble in step.
  const float seedTick = static_cast<float>((++seedCounter_ * 2654435761u) % 10007u) * 0.37f;
  // The multiplier scatters consecutive counters: the first shake starts at 8962 * 0.37, about
  // 3316, and the second at 4993 * 0.37, about 1847.
  shakes_.emplace_back(magnitude, sane(roughness), sane(fadeInTime), sane(fadeOutTime), seedTick,
                       sane(positionInfluence), sane(rotationInfluence));
}

void CameraShaker::onEnable() {
  engine_ = &Engine::instance();
  applyHook_ = engine_->addPhaseHook(FramePhase::LateUpdate, [this] { apply(); });
  restoreHook_ = engine_->addPhaseHook(FramePhase::EndOfFrame, [this] { restore(); });
}

void CameraShaker::onDisable() {
  // Must run while the rest placement is still known, or disabling between the hooks would leave
  // the camera shifted.
  restore();
  if (engine_) {
    engine_->removePhaseHook(applyHook_);
    engine_->removePhaseHook(restoreHook_);
  }
  engine_ = nullptr;
  applyHook_ = restoreHook_ = 0;
}

void CameraShaker::apply() {
  if (!isActiveAndEnabled() || isGoingAway()) return;
  const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  positionOffset_ = glm::vec3(0.0f);
  rotationOffset_ = glm::vec3(0.0f);
  for (CameraShakeInstance& s : shakes_) {
    const glm::vec3 wobble = s.update(dt);
    // With the default influences, a shake of magnitude 2 adds at most 1 * 0.15 units and 1 degree
    // per axis.
    positionOffset_ += wobble * s.positionInfluence;
    rotationOffset_ += wobble * s.rotationInfluence;
  }
  std::erase_if(shakes_, [](const CameraShakeInstance& s) { return s.finished(); });
  // With nothing to add, applied_ stays false and restore() leaves the transform alone.
  if (positionOffset_ == glm::vec3(0.0f) && rotationOffset_ == glm::vec3(0.0f)) return;

  Transform& t = transform();
  restPosition_ = t.localPosition();
  restRotation_ = t.localRotation();
  t.setLocalPosition(restPosition_ + positionOffset_);
  // The shake is multiplied on the right, so it turns about the camera's own rested axes.
  t.setLocalRotation(restRotation_ * Transform::eulerToQuat(rotationOffset_));
  // As stored (the transform may normalise), so restore can tell whether anyone moved it since.
  shakenPosition_ = t.localPosition();
  shakenRotation_ = t.localRotation();
  applied_ = true;
}

void CameraShaker::restore() {
  if (!applied_) return;
  applied_ = false;
  Transform& t = transform();
  // Someone placed the camera after the shake went on: their placement wins.
  if (t.localPosition() != shakenPosition_ || t.localRotation() != shakenRotation_) return;
  t.setLocalPosition(restPosition_);
  t.setLocalRotation(restRotation_);
}

}  // namespace tw
