#pragma once
// The state machine an Animator runs: parameters, and layers of named states linked by
// transitions. Shared between animators; each animator keeps its own parameter values and
// playing states.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace tw {

enum class ParameterType { Bool, Float };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0;  // bools: 0 or 1
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0;  // Greater / Less only
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null: an empty state that drives nothing
  float speed = 1;
  std::string speedParameter;  // float parameter multiplying speed; "" for none
};

struct AnimatorTransition {
  std::string from;  // "" : from any state (never to the state already playing)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state at which the transition may start
  float duration = 0;  // seconds of cross-fade
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;  // the first is the default state
  std::vector<AnimatorTransition> transitions;

  int findState(std::string_view stateName) const;
};

class AnimatorController {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  // Builder helpers; each returns what it added so it can be tuned further.
  AnimatorParameter& addBool(std::string name, bool defaultValue = false);
  AnimatorParameter& addFloat(std::string name, float defaultValue = 0);
  AnimatorLayer& addLayer(std::string name);
  // Adds to the given layer, creating layers up to it if needed.
  AnimatorState& addState(std::string name, std::shared_ptr<const AnimationClip> clip, int layer = 0);
  AnimatorTransition& addTransition(std::string from, std::string to, int layer = 0);
  // A transition from the named state (or "" for any) taken while a bool parameter has a value.
  AnimatorTransition& addBoolTransition(std::string from, std::string to, std::string parameter, bool value,
                                        float duration = 0, int layer = 0);

  int findParameter(std::string_view name) const;
};

}  // namespace tw
