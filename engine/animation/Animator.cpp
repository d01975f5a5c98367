/*
 * Plays the layers of an AnimatorController on one object: it picks transitions, moves clip time
 * forward, fires clip events, then writes the sampled values to transforms, materials and other
 * components. AnimationSystem drives it through step, which runs the layers in order and applies
 * their samples together at the end. Calls such as play and setBool only change runtime state, so
 * their effect on the pose shows at the next step. That runtime state is built on demand from the
 * controller. Event handlers run in the middle of a step and may change the animator, so the
 * stepping code checks after each one whether to go on.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace tw {

namespace {

// A function-local static exists from its first use, whatever order other statics are set up in.
std::vector<Animator*>& registry() {
  static std::vector<Animator*> animators;
  return animators;
}

// A clip shorter than this plays as a single instant; it cannot loop.
constexpr float kMinLength = 1e-4f;
// Events of at most this many loops fire in one step; a huge step skips the older ones.
constexpr int kMaxLoopsPerStep = 16;

// Lets stateOf return a reference even when a layer has no current state.
const AnimatorState kNoState{};

}  // namespace

const std::vector<Animator*>& Animator::all() { return registry(); }

// An animator that never reached awake is not in the list, and erasing it then does nothing.
Animator::~Animator() { std::erase(registry(), this); }

void Animator::awake() { registry().push_back(this); }

void Animator::onEnable() {
  gameObject().scene().system<AnimationSystem>();
  // Objects kept across loads move into the persistent scene, which then steps them.
  if (Engine* engine = Engine::current()) engine->persistentScene().system<AnimationSystem>();
}

float Animator::clockDelta() const { return unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime(); }

// --- runtime state -----------------------------------------------------------------------

bool Animator::ready() const {
  // Only the pointer is compared, so a replaced controller is picked up by the next call that
  // needs it, while layers or parameters added to the same controller after the build go
  // unnoticed.
  if (controller.get() != built_) rebuild();
  return built_ != nullptr;
}

void Animator::rebuild() const {
  built_ = controller.get();
  // Shared ownership keeps built_ valid after controller is replaced. It also keeps the old
  // address from being reused by a new controller, which the comparison in ready would take for
  // the old one.
  keepAlive_ = controller;
  params_.clear();
  layers_.clear();
  if (!built_) return;
  // params_ runs parallel to the controller's parameters, so an index from findParameter fits
  // both. Bools are kept as 0 or 1 in the same float array.
  for (const AnimatorParameter& p : built_->parameters) params_.push_back(p.defaultValue);
  layers_.resize(built_->layers.size());
  // A layer starts in its first state; -1 marks a layer without states, which stepping and
  // sampling pass over.
  for (size_t i = 0; i < layers_.size(); ++i)
    layers_[i].current.state = built_->layers[i].states.empty() ? -1 : 0;
}

const AnimatorState& Animator::stateOf(int layer, const Playing& p) const {
  const auto& states = built_->layers[static_cast<size_t>(layer)].states;
  return p.state >= 0 && p.state < static_cast<int>(states.size()) ? states[static_cast<size_t>(p.state)] : kNoState;
}

float Animator::stateLength(const AnimatorState& s) const {
  // An empty state counts one second, so exit times on it work as delays.
  return s.clip ? s.clip->length : 1.0f;
}

// Gives the parameter's index, or -1 if the name is unknown or has the other type, so setFloat on
// a bool parameter changes nothing. Each name is warned about once per animator, which keeps a
// call made every frame from flooding the log.
int Animator::parameterIndex(std::string_view name, ParameterType type) const {
  if (!ready()) return -1;
  int i = built_->findParameter(name);
  if (i >= 0 && built_->parameters[static_cast<size_t>(i)].type == type) return i;
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log::warning("Animator on ", gameObject().name(), ": no ", type == ParameterType::Bool ? "bool" : "float",
                 " parameter '", name, "'");
  }
  return -1;
}

// A state speed of 2 with its parameter at 1.5 plays at 3. A parameter the controller lacks leaves
// the state speed as it is, and a result that is not finite becomes 0 so it cannot spoil the
// playing time.
float Animator::effectiveSpeed(const AnimatorState& s) const {
  float speed = s.speed;
  if (!s.speedParameter.empty()) {
    int i = built_->findParameter(s.speedParameter);
    if (i >= 0) speed *= params_[static_cast<size_t>(i)];
  }
  return std::isfinite(speed) ? speed : 0.0f;
}

// --- public API --------------------------------------------------------------------------

void Animator::play(std::string_view name, int layer) {
  if (!ready()) return;
  for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
    // A negative layer means the first layer that has the state; later layers holding the same
    // name are not touched.
    if (layer >= 0 && li != layer) continue;
    int s = built_->layers[static_cast<size_t>(li)].findState(name);
    if (s < 0) continue;
    // Asking for the state that is already current lets it run on without a restart. Any other
    // state cuts in at once, dropping a fade in progress.
    if (layers_[static_cast<size_t>(li)].current.state != s) switchTo(li, s, 0);
    return;
  }
  Log::warning("Animator on ", gameObject().name(), ": no state '", name, "'");
}

void Animator::setBool(std::string_view name, bool value) {
  if (int i = parameterIndex(name, ParameterType::Bool); i >= 0) params_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
  int i = parameterIndex(name, ParameterType::Bool);
  return i >= 0 && params_[static_cast<size_t>(i)] != 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
  if (int i = parameterIndex(name, ParameterType::Float); i >= 0) params_[static_cast<size_t>(i)] = value;
}

float Animator::getFloat(std::string_view name) const {
  int i = parameterIndex(name, ParameterType::Float);
  return i >= 0 ? params_[static_cast<size_t>(i)] : 0.0f;
}

int Animator::layerCount() const { return ready() ? static_cast<int>(layers_.size()) : 0; }

std::string Animator::currentStateName(int layer) const {
  if (!ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  return stateOf(layer, layers_[static_cast<size_t>(layer)].current).name;
}

bool Animator::isInState(std::string_view state, int layer) const {
  if (!ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  // During a fade this is the incoming state, because switchTo makes it current as the fade
  // begins.
  const Playing& p = layers_[static_cast<size_t>(layer)].current;
  return p.state >= 0 && stateOf(layer, p).name == state;
}

float Animator::normalizedTime(int layer) const {
  if (!ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  const Playing& p = layers_[static_cast<size_t>(layer)].current;
  float length = stateLength(stateOf(layer, p));
  // The value is not wrapped: 3 seconds into a looping 2 second clip gives 1.5. A clip too short
  // to divide by counts as finished, so exit times up to 1 pass at once.
  return length < kMinLength ? 1.0f : p.time / length;
}

bool Animator::isInTransition(int layer) const {
  return ready() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
         layers_[static_cast<size_t>(layer)].blendDuration > 0;
}

bool Animator::hasState(std::string_view state) const {
  if (!ready()) return false;
  for (const AnimatorLayer& l : built_->layers)
    if (l.findState(state) >= 0) return true;
  return false;
}

// --- stepping ----------------------------------------------------------------------------

void Animator::switchTo(int layer, int state, float blendDuration) {
  LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
  if (blendDuration > 0 && lr.current.state >= 0) {
    // Only one outgoing state is kept. A switch in the middle of a fade makes the state that was
    // fading in the outgoing one and drops the older one.
    lr.leaving = lr.current;
    lr.blendTime = 0;
    lr.blendDuration = blendDuration;
  } else {
    lr.leaving = {};
    lr.blendDuration = 0;
  }
  lr.current = {state, 0.0f, false};
  // Lets a step in progress notice that an event handler switched this layer, even back into the
  // same state.
  ++lr.generation;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold, and an empty list holds. An unknown parameter fails the transition,
  // and the negated comparisons make Greater and Less fail on NaN.
  for (const AnimatorCondition& c : t.conditions) {
    int i = built_->findParameter(c.parameter);
    if (i < 0) return false;
    float v = params_[static_cast<size_t>(i)];
    switch (c.mode) {
      case AnimatorCondition::Mode::If: if (v == 0.0f) return false; break;
      case AnimatorCondition::Mode::IfNot: if (v != 0.0f) return false; break;
      case AnimatorCondition::Mode::Greater: if (!(v > c.threshold)) return false; break;
      case AnimatorCondition::Mode::Less: if (!(v < c.threshold)) return false; break;
    }
  }
  return true;
}

bool Animator::takeTransition(int layer) {
  const AnimatorLayer& def = built_->layers[static_cast<size_t>(layer)];
  const LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
  const std::string& current = stateOf(layer, lr.current).name;
  // Transitions with an empty from apply in any state and are tried first; then come those that
  // name the current state. Within each pass the first that qualifies, in definition order, wins.
  for (bool anyState : {true, false}) {
    for (const AnimatorTransition& t : def.transitions) {
      if (anyState ? !t.from.empty() : (t.from.empty() || t.from != current || lr.current.state < 0)) continue;
      int to = def.findState(t.to);
      // An any-state transition into the current state is skipped, or it would restart that state
      // on every step while its conditions hold. One that names its own state as from may restart
      // it.
      if (to < 0 || (anyState && to == lr.current.state)) continue;
      // Exit times are in clip lengths: 0.9 on a 2 second clip lets the transition go from 1.8
      // seconds on.
      if (t.hasExitTime && normalizedTime(layer) < t.exitTime) continue;
      if (!conditionsHold(t)) continue;
      switchTo(layer, to, t.duration);
      return true;
    }
  }
  return false;
}

// Asked after each fired event, since the handler may have played another state, disabled the
// animator or begun its destruction.
bool Animator::stillPlaying(int layer, uint32_t generation) const {
  return controller.get() == built_ && isActiveAndEnabled() && !isGoingAway() &&
         layers_[static_cast<size_t>(layer)].generation == generation;
}

// Moves one playing state forward and fires the events crossed, in time order. Returns false
// when an event switched the layer (or stopped the animator), which ends this layer's step.
bool Animator::advance(int layer, bool leaving, float dt) {
  LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
  Playing& p = leaving ? lr.leaving : lr.current;
  const AnimatorState& s = stateOf(layer, p);
  const float t0 = p.time;
  const float t1 = t0 + dt * effectiveSpeed(s);
  // Stored before any event fires, so handlers see the new time. Playing backwards stops at 0 and
  // fires no events.
  p.time = std::max(0.0f, t1);
  if (!s.clip || s.clip->events().empty() || t1 < t0) return true;

  const std::shared_ptr<const AnimationClip> clip = s.clip;  // an event may swap the controller
  const uint32_t generation = lr.generation;
  const float length = clip->length;
  auto fire = [&](const AnimationEvent& e) {
    AnimationEvents::send(gameObject(), e.functionName);
    return stillPlaying(layer, generation);
  };

  if (clip->loop && length >= kMinLength) {
    // Event instants k * length + e.time in [t0, t1), loop by loop.
    auto first = static_cast<long long>(std::floor(t0 / length));
    auto last = static_cast<long long>(std::floor(t1 / length));
    first = std::max(first, last - kMaxLoopsPerStep);
    for (long long k = first; k <= last; ++k)
      for (const AnimationEvent& e : clip->events()) {
        // Playing time keeps growing across loops, so each event is placed on that running time.
        // With length 2, an event at 0.5 and a step from 2.4 to 4.6, loops 1 and 2 put it at 2.5
        // and 4.5, and it fires twice.
        double at = static_cast<double>(k) * length + std::min(e.time, length);
        if (at >= t0 && at < t1 && !fire(e)) return false;
      }
    return true;
  }
  // The range includes t0 but not t1, and the next step starts from this t1, so an event on the
  // border fires once.
  for (const AnimationEvent& e : clip->events())
    if (e.time < length && e.time >= t0 && e.time < t1 && !fire(e)) return false;
  // Time runs on past the end of a clip that does not loop, so this test stays true on later steps
  // and endFired keeps the end events from repeating. In a clip of length 1, an event at 1.4 fires
  // when time reaches 1.
  if (!p.endFired && t1 >= length) {
    p.endFired = true;  // still this layer's state: every event so far left it playing
    for (const AnimationEvent& e : clip->events())
      if (e.time >= length && !fire(e)) return false;
  }
  return true;
}

void Animator::step(float dt) {
  // A dt of 0 still goes through, so transitions are taken and the pose is applied while the clock
  // stands still.
  if (!ready() || !std::isfinite(dt) || dt < 0) return;
  // Keeps the controller this step began with alive to the end, even if a handler replaces it and
  // a rebuild lets keepAlive_ go.
  const std::shared_ptr<AnimatorController> hold = controller;
  for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
    stepLayer(li, dt);
    if (controller.get() != built_) break;  // an event swapped the controller
  }
  // If a handler left a new controller in place, ready builds it here and its first states are
  // applied at time 0 in this same step.
  if (ready() && isActiveAndEnabled()) applySamples();
}

void Animator::stepLayer(int layer, float dt) {
  // At most one transition is taken per step, and it comes before the advance, so the new state
  // already moves by this dt.
  takeTransition(layer);
  const uint32_t generation = layers_[static_cast<size_t>(layer)].generation;
  if (layers_[static_cast<size_t>(layer)].current.state < 0 || !advance(layer, false, dt)) return;
  // The outgoing state keeps moving and firing its events until the fade is over.
  if (layers_[static_cast<size_t>(layer)].blendDuration <= 0 || !advance(layer, true, dt)) return;
  if (!stillPlaying(layer, generation)) return;
  LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
  lr.blendTime += dt;
  // With a fade of 0.25 and steps of 0.1, blendTime reaches 0.1, 0.2 and 0.3, so the third step
  // ends the fade and applies the new state alone.
  if (lr.blendTime >= lr.blendDuration) {
    lr.blendDuration = 0;
    lr.leaving = {};
  }
}

// --- sampling ----------------------------------------------------------------------------

void Animator::sampleInto(const AnimatorState& s, float time, std::vector<Sample>& out) {
  if (!s.clip) return;
  const AnimationClip& clip = *s.clip;
  float t = time;
  // At time 2.5 a looping 2 second clip is sampled at 0.5, while one that does not loop holds its
  // last pose.
  if (clip.loop && clip.length >= kMinLength) t = std::fmod(time, clip.length);
  else t = std::min(time, clip.length);
  for (const AnimationTrack& track : clip.tracks()) {
    GameObject* target = &gameObject();
    if (!track.childPath.empty()) {
      // Paths are looked up again at each sampling, and a track whose object is not found is
      // skipped without a message.
      Transform* found = transform().find(track.childPath);
      if (!found) continue;
      target = &found->gameObject();
    }
    if (target->isDestroying()) continue;
    // A sample points at its target and at the name stored in the clip's track, so it is meant for
    // use within the same step.
    out.push_back({target, track.property, &track.propertyName, track.curve.evaluate(t)});
  }
}

namespace {

bool sameChannel(const auto& a, const auto& b) {
  return a.target == b.target && a.property == b.property &&
         (a.property != TrackProperty::MaterialFloat || *a.name == *b.name);
}

// Channels named by mask bits take the animated value, the rest keep the current one.
glm::vec3 merged(const glm::vec3& animated, unsigned mask, const glm::vec3& current) {
  // Bit 0 is x, bit 1 is y and bit 2 is z: a mask of 5 takes x and z from animated and leaves y as
  // it is.
  glm::vec3 out = current;
  for (int axis = 0; axis < 3; ++axis)
    if (mask & (1u << axis)) out[axis] = animated[axis];
  return out;
}

}  // namespace

// Collects the samples of all layers first, then writes them in layer order, so where two layers
// drive the same channel the later one wins outright.
void Animator::applySamples() {
  samples_.clear();
  for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
    const LayerRuntime& lr = layers_[static_cast<size_t>(li)];
    if (lr.current.state < 0) continue;
    // Marks where this layer's samples begin, so a fade mixes only with its own layer and not with
    // those before it.
    size_t begin = samples_.size();
    sampleInto(stateOf(li, lr.current), lr.current.time, samples_);
    if (lr.blendDuration <= 0) continue;
    // Cross-fade: channels both states drive are mixed; the leaving state's other channels
    // hold until the fade ends.
    leavingSamples_.clear();
    sampleInto(stateOf(li, lr.leaving), lr.leaving.time, leavingSamples_);
    const float w = std::clamp(lr.blendTime / lr.blendDuration, 0.0f, 1.0f);
    for (const Sample& old : leavingSamples_) {
      auto match = std::find_if(samples_.begin() + static_cast<std::ptrdiff_t>(begin), samples_.end(),
                                [&](const Sample& s) { return sameChannel(s, old); });
      // At a weight of 0.4, an old value of 10 and a new one of 20 give 14. Active is not mixed;
      // the incoming state's value stands.
      if (match == samples_.end()) samples_.push_back(old);
      else if (match->property != TrackProperty::Active) match->value = old.value + (match->value - old.value) * w;
    }
  }

  // Gathers the separate axis tracks of one object, so its position, rotation and scale are each
  // set at most once per step.
  std::vector<Placement>& placements = placements_;
  placements.clear();
  auto placementFor = [&](GameObject* target) -> Placement& {
    for (Placement& p : placements)
      if (p.target == target) return p;
    // Adding an entry may move the others, so a returned reference is good only until the next
    // call.
    placements.push_back({target});
    return placements.back();
  };
  for (const Sample& s : samples_) {
    const auto p = static_cast<int>(s.property);
    switch (s.property) {
      case TrackProperty::PositionX: case TrackProperty::PositionY: case TrackProperty::PositionZ: {
        Placement& pl = placementFor(s.target);
        // The axis is the distance from PositionX, so the X, Y and Z entries of TrackProperty must
        // stay next to each other in that order; rotation and scale rely on the same.
        int axis = p - static_cast<int>(TrackProperty::PositionX);
        pl.position[axis] = s.value;
        pl.positionMask |= 1u << axis;
        break;
      }
      case TrackProperty::RotationX: case TrackProperty::RotationY: case TrackProperty::RotationZ: {
        Placement& pl = placementFor(s.target);
        int axis = p - static_cast<int>(TrackProperty::RotationX);
        pl.euler[axis] = s.value;
        pl.eulerMask |= 1u << axis;
        break;
      }
      case TrackProperty::ScaleX: case TrackProperty::ScaleY: case TrackProperty::ScaleZ: {
        Placement& pl = placementFor(s.target);
        int axis = p - static_cast<int>(TrackProperty::ScaleX);
        pl.scale[axis] = s.value;
        pl.scaleMask |= 1u << axis;
        break;
      }
      case TrackProperty::UiScale: {
        Placement& pl = placementFor(s.target);
        pl.scale.x = pl.scale.y = s.value;
        // Marks x and y only, so z keeps its current scale.
        pl.scaleMask |= 3u;
        break;
      }
      case TrackProperty::Active:
        // setActive is called only when the flag really changes, not on every step.
        if (s.target->activeSelf() != (s.value >= 0.5f)) s.target->setActive(s.value >= 0.5f);
        break;
      case TrackProperty::MaterialFloat:
        // The object's own copy of its material, so other objects sharing it keep their value.
        if (auto* renderer = s.target->getComponent<MeshRenderer>()) renderer->instanceMaterial().setFloat(*s.name, s.value);
        break;
      case TrackProperty::Alpha:
      case TrackProperty::TextColorR: case TrackProperty::TextColorG:
      case TrackProperty::TextColorB: case TrackProperty::TextColorA:
      case TrackProperty::Interactable:
        // The value is offered to every component that implements AnimationTarget, and the result
        // is ignored, so more than one may take it.
        for (const auto& c : s.target->components())
          if (auto* at = dynamic_cast<AnimationTarget*>(c.get())) at->setAnimatedValue(s.property, s.value);
        break;
    }
  }
  // Axes without a track keep the value the transform has at this point, including one set by game
  // code earlier in the frame.
  for (const Placement& pl : placements) {
    Transform& t = pl.target->transform();
    if (pl.positionMask) t.setLocalPosition(merged(pl.position, pl.positionMask, t.localPosition()));
    if (pl.eulerMask)
      t.setLocalEulerAngles(pl.eulerMask == 7u ? pl.euler : merged(pl.euler, pl.eulerMask, t.localEulerAngles()));
    if (pl.scaleMask) t.setLocalScale(merged(pl.scale, pl.scaleMask, t.localScale()));
  }
}

}  // namespace tw
