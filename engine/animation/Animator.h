#pragma once
// Runs an AnimatorController on its object: per layer, the playing state and, during a
// cross-fade, the state it is leaving. Each frame of the Animation phase (AnimationSystem):
//
//   1. take at most one transition per layer (any-state transitions first, then those leaving
//      the current state; conditions on the parameters, exit time on the state's normalised time)
//   2. advance the playing states by dt x speed x the optional speed parameter, firing each
//      clip event whose time is crossed, once (looping clips once per loop; a non-looping
//      clip's end events when it reaches its end)
//   3. sample the clips and write the tracks' properties, cross-fading during a blend
//
// dt is the scaled game clock, or the unscaled one with unscaledTime (popups over a paused
// game). A disabled animator, or one whose object is inactive, holds its state and time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace tw {

class GameObject;

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<AnimatorController> c) : controller(std::move(c)) {}
  ~Animator() override;

  // Assigning another controller restarts every layer in its default state.
  std::shared_ptr<AnimatorController> controller;
  bool unscaledTime = false;

  // Switches the layer holding the state (the given layer, or the first that has it) to it at
  // once. Asking for the state a layer already plays leaves it running.
  void play(std::string_view state, int layer = -1);

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;

  std::string currentStateName(int layer = 0) const;
  bool isInState(std::string_view state, int layer = 0) const;
  // Seconds into the state over the clip's length; keeps counting past 1 (loops, held ends).
  float normalizedTime(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
  int layerCount() const;
  bool hasState(std::string_view state) const;

  // One step of dt seconds of this animator's clock; AnimationSystem calls it with the clock
  // picked by unscaledTime.
  void step(float dt);
  float clockDelta() const;

  void awake() override;
  void onEnable() override;

  // Every animator alive, for the per-scene systems.
  static const std::vector<Animator*>& all();

 private:
  struct Playing {
    int state = -1;
    float time = 0;         // seconds into the state, unwrapped
    bool endFired = false;  // non-looping clips fire their end events once
  };
  struct LayerRuntime {
    Playing current;
    Playing leaving;        // the state being faded out, when blendDuration > 0
    float blendTime = 0;
    float blendDuration = 0;
    uint32_t generation = 0;  // bumped on every switch, so events can tell they were overtaken
  };
  struct Sample {
    GameObject* target;
    TrackProperty property;
    const std::string* name;
    float value;
  };
  // Transform channels gathered per target, written once; unanimated channels keep their values.
  struct Placement {
    GameObject* target;
    glm::vec3 position{0.0f}, euler{0.0f}, scale{1.0f};
    unsigned positionMask = 0, eulerMask = 0, scaleMask = 0;
  };

  bool ready() const;
  void rebuild() const;
  const AnimatorState& stateOf(int layer, const Playing& p) const;
  float stateLength(const AnimatorState& s) const;
  float effectiveSpeed(const AnimatorState& s) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  bool takeTransition(int layer);
  void switchTo(int layer, int state, float blendDuration);
  void stepLayer(int layer, float dt);
  bool advance(int layer, bool leaving, float dt);
  bool stillPlaying(int layer, uint32_t generation) const;
  void sampleInto(const AnimatorState& s, float time, std::vector<Sample>& out);
  void applySamples();
  int parameterIndex(std::string_view name, ParameterType type) const;

  mutable const AnimatorController* built_ = nullptr;
  mutable std::shared_ptr<AnimatorController> keepAlive_;
  mutable std::vector<float> params_;
  mutable std::vector<LayerRuntime> layers_;
  mutable std::vector<std::string> warned_;
  std::vector<Sample> samples_, leavingSamples_;
  std::vector<Placement> placements_;
};

}  // namespace tw
