#pragma once
// Implemented by components whose own properties clips can drive (a UI canvas group's alpha,
// a text's colour), so the animation layer needs to know nothing about them.

#include "engine/animation/AnimationClip.h"

namespace tw {

class AnimationTarget {
 public:
  virtual ~AnimationTarget() = default;
  // Takes the sampled value of a property it owns and returns true; false for any other.
  virtual bool setAnimatedValue(TrackProperty property, float value) = 0;
};

}  // namespace tw
