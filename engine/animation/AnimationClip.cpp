/*
 * Adds tracks and events to a clip, stretching its length to cover each added track and keeping
 * its events in time order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <utility>

namespace tw {

AnimationClip::AnimationClip(std::string clipName, float clipLength, bool looping)
    : name(std::move(clipName)), length(clipLength), loop(looping) {}

void AnimationClip::addTrack(std::string childPath, TrackProperty property, AnimationCurve curve) {
  // A last key at 1.5 stretches a clip of length 1 to 1.5; a shorter curve leaves the length
  // alone.
  length = std::max(length, curve.lastKeyTime());
  tracks_.push_back({std::move(childPath), property, {}, std::move(curve)});
}

void AnimationClip::addMaterialTrack(std::string childPath, std::string floatName, AnimationCurve curve) {
  length = std::max(length, curve.lastKeyTime());
  tracks_.push_back({std::move(childPath), TrackProperty::MaterialFloat, std::move(floatName), std::move(curve)});
}

void AnimationClip::addEvent(float time, std::string functionName) {
  AnimationEvent e{std::max(0.0f, time), std::move(functionName)};
  // upper_bound places an event after those of equal time, so they fire in the order they were
  // added.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
}

}  // namespace tw
