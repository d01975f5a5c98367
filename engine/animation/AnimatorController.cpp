/*
 * Builds and searches the data an Animator runs. The add helpers append to a vector and return a
 * reference into it, so finish tuning one element before adding the next to the same vector, which
 * may move them all. Lookups are linear and give the first match, so a later duplicate name is not
 * found. Names in transitions and conditions are stored unchecked and may be given before the
 * states or parameters they refer to.
 */
#include "engine/animation/AnimatorController.h"

#include <utility>

namespace tw {

int AnimatorLayer::findState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

AnimatorParameter& AnimatorController::addBool(std::string name, bool defaultValue) {
  // Bools share the float storage, as exactly 1 or 0.
  parameters.push_back({std::move(name), ParameterType::Bool, defaultValue ? 1.0f : 0.0f});
  return parameters.back();
}

AnimatorParameter& AnimatorController::addFloat(std::string name, float defaultValue) {
  parameters.push_back({std::move(name), ParameterType::Float, defaultValue});
  return parameters.back();
}

AnimatorLayer& AnimatorController::addLayer(std::string name) {
  layers.push_back({std::move(name), {}, {}});
  return layers.back();
}

// With no layers yet, layer 2 creates "Base Layer", "Layer" and "Layer", then the state goes into
// the last. The index must not be negative, since the loop would create nothing for it.
AnimatorState& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip, int layer) {
  while (static_cast<int>(layers.size()) <= layer) addLayer(layers.empty() ? "Base Layer" : "Layer");
  auto& states = layers[static_cast<size_t>(layer)].states;
  states.push_back({std::move(name), std::move(clip), 1.0f, {}});
  return states.back();
}

AnimatorTransition& AnimatorController::addTransition(std::string from, std::string to, int layer) {
  while (static_cast<int>(layers.size()) <= layer) addLayer(layers.empty() ? "Base Layer" : "Layer");
  auto& transitions = layers[static_cast<size_t>(layer)].transitions;
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

AnimatorTransition& AnimatorController::addBoolTransition(std::string from, std::string to, std::string parameter,
                                                          bool value, float duration, int layer) {
  AnimatorTransition& t = addTransition(std::move(from), std::move(to), layer);
  t.conditions.push_back({std::move(parameter), value ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot, 0});
  t.duration = duration;
  return t;
}

int AnimatorController::findParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace tw
