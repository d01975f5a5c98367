#pragma once
// Keyframed tracks and timed events, played by an Animator. A track drives one property of the
// animator's object or of a descendant named by a '/' separated path ("" is the object itself).

#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace tw {

enum class TrackProperty {
  PositionX, PositionY, PositionZ,  // local position
  RotationX, RotationY, RotationZ,  // local euler angles (degrees)
  ScaleX, ScaleY, ScaleZ,           // local scale
  Active,                           // the object's active flag: on when the value is >= 0.5
  Alpha,                            // a UI canvas group's alpha
  UiScale,                          // uniform x/y scale of a UI element about its pivot
  MaterialFloat,                    // a named float of the object's renderer material (per-object copy)
  TextColorR, TextColorG, TextColorB, TextColorA,
  Interactable,                     // a UI canvas group's interactable flag: on when the value is >= 0.5
};

struct AnimationTrack {
  std::string childPath;
  TrackProperty property = TrackProperty::PositionX;
  std::string propertyName;  // MaterialFloat only
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;            // seconds into the clip
  std::string functionName;  // an operation registered with AnimationEvents
};

class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop = false);

  std::string name;
  float length = 0;  // seconds; grows to the last key of any track added
  bool loop = false;

  void addTrack(std::string childPath, TrackProperty property, AnimationCurve curve);
  void addMaterialTrack(std::string childPath, std::string floatName, AnimationCurve curve);
  // Events past the clip's length fire at its end.
  void addEvent(float time, std::string functionName);

  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  // Ordered by time.
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

}  // namespace tw
