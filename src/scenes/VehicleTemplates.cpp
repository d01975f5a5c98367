/*
 * Registers ten templates, a ridden and a garage one for each of five vehicles, as functions that
 * fill an empty root object. Both kinds share a model builder, which makes meshes, child,
 * animators and effects under a "model" object and returns pointers to the parts. The ridden
 * template hands those to the vehicle's controller and adds gravity, shadow, magnet, hammer and
 * sounds; the garage one passes the animators to a menu controller. Object names matter
 * throughout: the clips find their parts by path, so a child renamed here has to be renamed in the
 * animators as well.
 */
#include "src/scenes/VehicleTemplates.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "src/garage/VehiclesMainMenuAnimationController.h"
#include "src/player/AeroplaneCharacterController.h"
#include "src/player/CarCharacterController.h"
#include "src/player/CharacterAnimationEventListner.h"
#include "src/player/GravityController.h"
#include "src/player/OneWheelCharacterController.h"
#include "src/player/ScooterCharacterController.h"
#include "src/player/SkateboardCharacterController.h"
#include "src/scenes/CharacterKit.h"
#include "src/scenes/EffectAutoHide.h"
#include "src/scenes/VehicleAnimators.h"

namespace tarnwick {

namespace {

using glm::vec3;
using glm::vec4;

// Unturned cylinders stand upright along y, as the scooter's steering column does. A quarter turn
// about z lays them along x, the direction of an axle.
const glm::quat kAxleAlongX = glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1));  // cylinders lie across
const vec4 kTyre{0.16f, 0.16f, 0.18f, 1.0f};
const vec4 kHub{0.82f, 0.84f, 0.88f, 1.0f};
const vec4 kChrome{0.78f, 0.8f, 0.84f, 1.0f};
const vec4 kDark{0.22f, 0.22f, 0.25f, 1.0f};

// A tyre across x with a light hub and a stripe, so its turning shows.
void addWheel(tw::MeshBuilder& mb, const vec3& at, float radius, float width) {
  // Each layer is a little wider than the one below, 0.02 for the hub and 0.03 for the stripe, so
  // that it shows on both faces. The stripe sits off centre: for radius 0.3 it runs from 0.015 to
  // 0.165 above the axle, just to the hub's rim. The wheel is built around `at`, so a wheel that
  // is to turn must be built at its part's origin.
  mb.addCylinder(at, radius, width, kTyre, 14, kAxleAlongX)
      .addCylinder(at, radius * 0.55f, width + 0.02f, kHub, 10, kAxleAlongX)
      .addBox(at + vec3(0, radius * 0.3f, 0), {width + 0.03f, radius * 0.5f, radius * 0.12f}, vec4(0.95f, 0.75f, 0.2f, 1.0f));
}

// A body material of its own that glows orange-red at "_EmissionFactor" 1; it starts dark.
std::shared_ptr<tw::Material> glowingBody() {
  // Made afresh on each call, so one vehicle can glow without lighting up the others.
  auto m = std::make_shared<tw::Material>();
  // The colour stays set from the start; to make the body glow, the factor alone has to change.
  m->emission = vec3(1.0f, 0.32f, 0.08f);
  m->setFloat("_EmissionFactor", 0.0f);
  return m;
}

// The common base of the smoke and dust effects. Callers take the result and overwrite what
// differs, so a change here reaches exhaust, crash smoke, dust and turn smoke alike.
tw::ParticleSettings smokeSettings(const vec4& colour, float rate, float size) {
  tw::ParticleSettings s;
  s.rateOverTime = rate;
  s.lifetimeMin = 0.5f;
  s.lifetimeMax = 0.9f;
  s.speedMin = 0.6f;
  s.speedMax = 1.4f;
  s.sizeStart = size;
  // Puffs grow to three times their first size while they fade; the exhaust's 0.09 ends at 0.27.
  s.sizeEnd = size * 3.0f;
  s.colorStart = colour;
  // Same colour with alpha 0, so a puff thins out without changing its tint.
  s.colorEnd = vec4(vec3(colour), 0.0f);
  // Upward, so smoke drifts up; the dust turns this round to sink.
  s.gravity = vec3(0, 0.8f, 0);
  s.drag = 1.2f;
  s.coneAngle = 18.0f;
  s.radius = 0.05f;
  return s;
}

// Grey puffs out of a tailpipe, blown back: shown by the game at speed.
tw::GameObject* buildExhaust(tw::Transform& parent, const vec3& at) {
  tw::GameObject* o = tw::GameObject::create("exhaust", &parent);
  o->transform().setLocalPosition(at);
  // The emitter sends particles along its own +z. The models face +z as well, so the half turn
  // about y points it behind the vehicle.
  o->transform().setLocalEulerAngles({-10.0f, 180.0f, 0.0f});
  addParticles(*o, smokeSettings(vec4(0.72f, 0.72f, 0.74f, 0.6f), 22.0f, 0.09f));
  // Built complete but switched off; the controller that receives the pointer decides when it
  // shows.
  o->setActive(false);
  return o;
}

// Thick dark smoke rising from a wreck; stays until a revive.
tw::GameObject* buildCrashSmoke(tw::Transform& parent, const vec3& at) {
  tw::GameObject* o = tw::GameObject::create("crash_smoke", &parent);
  o->transform().setLocalPosition(at);
  // Pitching by -90 degrees turns the emitter's +z straight up.
  o->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  // Starts from the common smoke and then lengthens its life to between 0.9 and 1.6 s, nearly
  // double, which makes the column taller and denser at a similar rate. Puffs grow from 0.22 to
  // 0.66.
  tw::ParticleSettings s = smokeSettings(vec4(0.2f, 0.2f, 0.22f, 0.85f), 26.0f, 0.22f);
  s.lifetimeMin = 0.9f;
  s.lifetimeMax = 1.6f;
  s.coneAngle = 25.0f;
  s.radius = 0.2f;
  addParticles(*o, s);
  o->setActive(false);
  return o;
}

// Road dust kicked up behind a wheel.
tw::GameObject* buildDust(tw::Transform& parent, const vec3& at) {
  tw::GameObject* o = tw::GameObject::create("wheel_dust", &parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalEulerAngles({-25.0f, 180.0f, 0.0f});
  // Drag, lifetime and growth stay as in the smoke. The higher speed throws the dust clear of the
  // wheel, and the downward pull then lets it settle.
  tw::ParticleSettings s = smokeSettings(vec4(0.8f, 0.72f, 0.6f, 0.7f), 30.0f, 0.12f);
  s.speedMin = 1.5f;
  s.speedMax = 3.0f;
  s.gravity = vec3(0, -0.5f, 0);
  s.coneAngle = 30.0f;
  addParticles(*o, s);
  o->setActive(false);
  return o;
}

// Orange sparks showering back from metal on the road.
tw::GameObject* buildSparks(tw::Transform& parent, const vec3& at) {
  tw::GameObject* o = tw::GameObject::create("slide_sparks", &parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalEulerAngles({-20.0f, 180.0f, 0.0f});
  // Begins with plain settings, not smokeSettings, as nearly everything differs: sparks shrink
  // from 0.06 to 0.01 and fall quickly. With at most 6.0 speed and 0.35 s of life, the launch
  // speed carries one no further than about 2.1.
  tw::ParticleSettings s;
  s.rateOverTime = 90.0f;
  s.lifetimeMin = 0.15f;
  s.lifetimeMax = 0.35f;
  s.speedMin = 3.0f;
  s.speedMax = 6.0f;
  s.sizeStart = 0.06f;
  s.sizeEnd = 0.01f;
  s.colorStart = vec4(1.0f, 0.8f, 0.3f, 1.0f);
  s.colorEnd = vec4(1.0f, 0.3f, 0.05f, 0.0f);
  s.gravity = vec3(0, -6.0f, 0);
  s.coneAngle = 35.0f;
  s.radius = 0.3f;
  // Additive blending brightens what lies behind, so overlapping sparks look hotter and not merely
  // more opaque.
  s.additive = true;
  addParticles(*o, s);
  o->setActive(false);
  return o;
}

// One puff of smoke from under the board; switches itself off when it has played.
tw::GameObject* buildTurnSmoke(tw::Transform& parent) {
  tw::GameObject* o = tw::GameObject::create("turn_smoke", &parent);
  o->transform().setLocalPosition({0.0f, 0.05f, -0.2f});
  // The rate is 0, so the single burst of 14 at time 0 is all the smoke there is.
  tw::ParticleSettings s = smokeSettings(vec4(0.85f, 0.85f, 0.85f, 0.7f), 0.0f, 0.14f);
  s.playOnAwake = false;
  s.looping = false;
  // This limits the emitting, not the smoke: the particles live for 0.5 to 0.9 s, so the puff
  // outlasts the 0.2 s.
  s.duration = 0.2f;
  s.bursts.push_back({0.0f, 14});
  s.shape = tw::EmitShape::Sphere;
  s.radius = 0.25f;
  addParticles(*o, s);
  o->addComponent<EffectAutoHide>();
  o->setActive(false);
  return o;
}

// The source gets a child object of its own, apart from the other sounds on the root. It is set to
// loop but not started here.
tw::AudioSource* engineHum(tw::GameObject& parent, float pitch) {
  tw::GameObject* host = tw::GameObject::create("engine", &parent.transform());
  tw::AudioSource* s = addSound(*host, tw::synth::Sound::EngineHum, 0.35f, pitch);
  s->loop = true;
  return s;
}

// The child with the given pose held still (the parts no clip of the vehicle moves).
tw::GameObject* buildRider(const char* name, tw::Transform& parent, const vec3& at, const ChildLook& look) {
  // The name is part of the clip paths where the vehicle's animator drives the child: "rider" on
  // the scooter and "pilot" in the aeroplane. The body has to be built before poses are set or
  // joints looked up, since those need its limbs to exist.
  tw::GameObject* rider = tw::GameObject::create(name, &parent);
  rider->transform().setLocalPosition(at);
  buildChildBody(*rider, look);
  return rider;
}

void setEuler(tw::GameObject& rider, const char* path, const vec3& degrees) {
  // A path that isn't found is passed over without a message, so a misspelt joint simply keeps its
  // old pose.
  if (tw::Transform* t = rider.transform().find(path)) t->setLocalEulerAngles(degrees);
}

// Sitting: legs forward, hands forward to the bars.
void sit(tw::GameObject& rider, float legs, float arms) {
  // Negative pitch swings a limb forward; the small mirrored roll spreads legs and arms a little.
  // These angles last because the scooter and car clips have no channels for the rider's limbs. A
  // channel added for one would take over from the value set here.
  setEuler(rider, "leg_l", {legs, 0, -4.0f});
  setEuler(rider, "leg_r", {legs, 0, 4.0f});
  setEuler(rider, "torso/arm_l", {arms, 0, -6.0f});
  setEuler(rider, "torso/arm_r", {arms, 0, 6.0f});
}

// What a built vehicle offers its controller (and the garage's model controller).
struct Built {
  // Holds each animator of the model, also those the derived struct names one by one, so the menu
  // can drive any vehicle without knowing its type.
  std::vector<tw::Animator*> animators;
  tw::GameObject* rider = nullptr;  // the child, for stars, magnet and hammer
  tw::AudioSource* engine = nullptr;
};

// ---- the five models, facing +z, on the road at y 0 --------------------------------------------

struct OneWheelParts : Built {
  // Board and rider are animated separately, so the controller needs both to play a move in full.
  tw::Animator* board = nullptr;
  tw::Animator* riderAnimator = nullptr;
  tw::GameObject* dust = nullptr;
};

// Everything hangs below "board": wheel, rider and dust all lean and jump with it.
OneWheelParts buildOneWheel(tw::GameObject& model) {
  OneWheelParts p;
  // This object carries the deck's mesh and the board's animator, so the empty path in the board
  // clips means this one.
  tw::GameObject* board = tw::GameObject::create("board", &model.transform());
  tw::MeshBuilder deck;
  const vec4 grip(0.2f, 0.2f, 0.24f, 1.0f), rail(0.95f, 0.5f, 0.12f, 1.0f), pad(0.35f, 0.75f, 0.95f, 1.0f);
  // Heights are measured from kOneWheelDeckTop, which the rider's clips use too, so the feet stay
  // on the deck if it is moved. With 0.42 the slab is centred at 0.38 and the pads end at about
  // 0.423.
  deck.addRoundedBox({0, kOneWheelDeckTop - 0.04f, 0}, {0.3f, 0.07f, 1.15f}, 0.03f, grip)
      .addBox({0.155f, kOneWheelDeckTop - 0.05f, 0}, {0.02f, 0.08f, 1.1f}, rail)
      .addBox({-0.155f, kOneWheelDeckTop - 0.05f, 0}, {0.02f, 0.08f, 1.1f}, rail)
      .addBox({0, kOneWheelDeckTop - 0.002f, 0.36f}, {0.26f, 0.01f, 0.3f}, pad)
      .addBox({0, kOneWheelDeckTop - 0.002f, -0.36f}, {0.26f, 0.01f, 0.3f}, pad)
      // The fender arching over the wheel.
      .addRoundedBox({0, kOneWheelDeckTop + 0.02f, 0}, {0.5f, 0.1f, 0.62f}, 0.04f, rail)
      // Tail lamps at both ends (either may be the back), seen from behind.
      .addBox({0, kOneWheelDeckTop - 0.05f, -0.58f}, {0.22f, 0.05f, 0.02f}, vec4(1.0f, 0.12f, 0.1f, 1.0f))
      .addBox({0, kOneWheelDeckTop - 0.05f, 0.58f}, {0.22f, 0.05f, 0.02f}, vec4(1.0f, 0.97f, 0.75f, 1.0f));
  board->addComponent<tw::MeshRenderer>(deck.build(), plainMaterial());
  tw::MeshBuilder wheel;
  // Built around the origin and placed at y 0.3, equal to its radius: it touches the road at 0 and
  // turns about its own axle.
  addWheel(wheel, vec3(0), 0.3f, 0.38f);
  modelPart("wheel", &board->transform(), {0, 0.3f, 0}, wheel);
  // Added once the "wheel" child exists. The other builders keep this order too: first the parts
  // that the clips name, then the animator.
  p.board = &board->addComponent<tw::Animator>(oneWheelBoardAnimatorController());

  ChildLook look;
  look.shirt = vec4(0.25f, 0.55f, 0.95f, 1.0f);
  look.backpack = false;
  look.helmet = true;
  look.helmetColour = vec4(0.95f, 0.5f, 0.12f, 1.0f);
  // The rider stands at the same height as the rest pose of its clips, so the feet don't jump when
  // the animator starts.
  p.rider = buildRider("rider", board->transform(), {0, kOneWheelDeckTop, 0}, look);
  // Sits on the rider itself, because the rider clips use paths that begin at the child.
  p.riderAnimator = &p.rider->addComponent<tw::Animator>(oneWheelRiderAnimatorController());
  // Just behind the wheel, whose rear edge is at z -0.3, and close to the road.
  p.dust = buildDust(board->transform(), {0, 0.06f, -0.32f});
  p.animators = {p.board, p.riderAnimator};
  return p;
}

struct ScooterParts : Built {
  tw::Animator* animator = nullptr;
  // The renderer with the glowing material, handed on so the controller can change its emission.
  tw::MeshRenderer* body = nullptr;
  tw::GameObject* exhaust = nullptr;
  tw::GameObject* smoke = nullptr;
};

// A function of the same name in the animators' source builds the state machine; both are in
// unnamed namespaces and don't clash. This one makes the model.
ScooterParts buildScooter(tw::GameObject& model) {
  ScooterParts p;
  tw::GameObject* scooter = tw::GameObject::create("scooter", &model.transform());
  const vec4 paint(0.45f, 0.86f, 0.72f, 1.0f), cream(0.97f, 0.93f, 0.82f, 1.0f), seat(0.35f, 0.2f, 0.14f, 1.0f);
  tw::MeshBuilder body;
  // The fixed parts go into one mesh and so share one material. The glow therefore covers seat,
  // lamps and chrome as well as the paint.
  body.addRoundedBox({0, 0.55f, -0.38f}, {0.52f, 0.42f, 0.8f}, 0.14f, paint)      // rear cowl
      .addBox({0, 0.3f, 0.08f}, {0.4f, 0.08f, 0.62f}, cream)                      // floorboard
      .addRoundedBox({0, 0.68f, 0.46f}, {0.5f, 0.8f, 0.12f}, 0.05f, paint)        // leg shield
      .addRoundedBox({0, 0.4f, 0.56f}, {0.3f, 0.25f, 0.3f}, 0.08f, paint)         // front fender
      .addCylinder({0, 1.1f, 0.48f}, 0.04f, 0.5f, kChrome, 8)                     // steering column
      .addBox({0, 1.33f, 0.46f}, {0.72f, 0.06f, 0.06f}, kDark)                    // handlebar
      .addSphere({0, 1.2f, 0.56f}, 0.09f, vec4(1.0f, 0.97f, 0.75f, 1.0f), 6, 8)   // headlight
      .addRoundedBox({0, 0.8f, -0.32f}, {0.42f, 0.1f, 0.62f}, 0.04f, seat)        // seat
      .addBox({0, 0.7f, -0.79f}, {0.3f, 0.08f, 0.03f}, vec4(0.95f, 0.15f, 0.12f, 1.0f))  // tail lamp
      .addCylinder({0.2f, 0.3f, -0.62f}, 0.045f, 0.3f, kChrome, 8,
                   glm::angleAxis(glm::radians(90.0f), vec3(1, 0, 0)));          // tailpipe
  // A separate part below the scooter rather than a mesh on it, so it has a material of its own
  // while the wheels keep theirs.
  tw::GameObject* bodyObject = modelPart("body", &scooter->transform(), vec3(0), body, glowingBody());
  p.body = bodyObject->getComponent<tw::MeshRenderer>();
  // The names are the ones that the spin clip looks for. A radius of 0.2 at height 0.2 puts both
  // wheels on the road, 0.98 apart.
  for (auto [name, z] : {std::pair{"front_wheel", 0.56f}, std::pair{"rear_wheel", -0.42f}}) {
    tw::MeshBuilder w;
    addWheel(w, vec3(0), 0.2f, 0.14f);
    modelPart(name, &scooter->transform(), {0, 0.2f, z}, w);
  }
  ChildLook look;
  look.shirt = vec4(0.95f, 0.82f, 0.2f, 1.0f);
  look.stripe = vec4(0.2f, 0.45f, 0.85f, 1.0f);
  look.backpack = false;
  look.helmet = true;
  look.helmetColour = vec4(0.9f, 0.15f, 0.2f, 1.0f);
  // Set near the road's level, not on the seat; the bent legs and the seat's height are matched to
  // it. No clip moves the rider object itself, so this position holds.
  p.rider = buildRider("rider", scooter->transform(), {0, 0.02f, -0.12f}, look);
  // Has to follow buildRider, which makes the limbs. The torso is left out, since the clips drive
  // it.
  sit(*p.rider, -50.0f, -68.0f);
  p.animator = &scooter->addComponent<tw::Animator>(scooterAnimatorController());
  // Just past the tailpipe's end: the pipe is centred at z -0.62 and 0.3 long, so it stops at
  // -0.77.
  p.exhaust = buildExhaust(scooter->transform(), {0.2f, 0.3f, -0.8f});
  p.smoke = buildCrashSmoke(scooter->transform(), {0, 0.8f, 0.3f});
  // One animator is enough, as the scooter's clips move the rider too.
  p.animators = {p.animator};
  return p;
}

struct SkateboardParts : Built {
  // Board and skater have an animator each, as on the one-wheel board.
  tw::Animator* board = nullptr;
  tw::Animator* riderAnimator = nullptr;
  tw::GameObject* turnSmoke = nullptr;
};

// Built like the one-wheel board, with "board" as the parent of wheels, skater and smoke.
SkateboardParts buildSkateboard(tw::GameObject& model) {
  SkateboardParts p;
  tw::GameObject* board = tw::GameObject::create("board", &model.transform());
  const vec4 wood(0.85f, 0.35f, 0.55f, 1.0f), grip(0.15f, 0.15f, 0.18f, 1.0f), flame(1.0f, 0.8f, 0.2f, 1.0f);
  tw::MeshBuilder deck;
  // The middle of the deck's slab. With the top at 0.2 it is 0.17, the wood ends at 0.195, and the
  // grip on it brings the surface to almost exactly 0.2, where the feet are.
  const float y = kSkateboardDeckTop - 0.03f;
  deck.addRoundedBox({0, y, 0}, {0.44f, 0.05f, 0.86f}, 0.02f, wood)
      .addBox({0, y + 0.027f, 0}, {0.4f, 0.005f, 0.82f}, grip)
      // Kicked-up nose and tail.
      .addRoundedBox({0, y + 0.04f, 0.5f}, {0.42f, 0.05f, 0.2f}, 0.015f, wood, glm::angleAxis(glm::radians(-20.0f), vec3(1, 0, 0)))
      .addRoundedBox({0, y + 0.04f, -0.5f}, {0.42f, 0.05f, 0.2f}, 0.015f, wood, glm::angleAxis(glm::radians(20.0f), vec3(1, 0, 0)))
      .addBox({0, y - 0.025f, 0}, {0.2f, 0.01f, 0.5f}, flame)
      .addBox({0, y - 0.04f, 0.3f}, {0.36f, 0.04f, 0.06f}, kChrome)
      .addBox({0, y - 0.04f, -0.3f}, {0.36f, 0.04f, 0.06f}, kChrome);
  board->addComponent<tw::MeshRenderer>(deck.build(), plainMaterial());
  // Each pass makes one axle with two wheels at x -0.18 and 0.18. Both are in one mesh around the
  // axle's line, so one track turns the pair.
  for (auto [name, z] : {std::pair{"wheels_front", 0.3f}, std::pair{"wheels_rear", -0.3f}}) {
    tw::MeshBuilder w;
    for (float x : {-0.18f, 0.18f})
      w.addCylinder({x, 0, 0}, 0.075f, 0.09f, vec4(0.98f, 0.92f, 0.5f, 1.0f), 10, kAxleAlongX)
          .addBox({x, 0.035f, 0}, {0.075f, 0.02f, 0.02f}, kDark);
    // Height equals the wheel radius of 0.075, so the wheels rest on the road.
    modelPart(name, &board->transform(), {0, 0.075f, z}, w);
  }
  p.board = &board->addComponent<tw::Animator>(skateboardBoardAnimatorController());
  ChildLook look;
  look.shirt = vec4(0.3f, 0.75f, 0.35f, 1.0f);
  look.stripe = vec4(0.98f, 0.98f, 0.98f, 1.0f);
  look.trousers = vec4(0.35f, 0.3f, 0.28f, 1.0f);
  look.backpack = false;
  look.helmet = true;
  look.helmetColour = vec4(0.55f, 0.25f, 0.85f, 1.0f);
  // Same height as the skater's rest pose, from the same constant.
  p.rider = buildRider("rider", board->transform(), {0, kSkateboardDeckTop, 0}, look);
  p.riderAnimator = &p.rider->addComponent<tw::Animator>(skateboardRiderAnimatorController());
  p.turnSmoke = buildTurnSmoke(board->transform());
  // Order doesn't single out either one: the garage goes through the whole list.
  p.animators = {p.board, p.riderAnimator};
  return p;
}

struct AeroplaneParts : Built {
  tw::Animator* animator = nullptr;
  // Both effects belong to the plane and start switched off; the controller gets them through
  // these pointers.
  tw::GameObject* smoke = nullptr;
  tw::GameObject* sparks = nullptr;
};

// The plane has three kinds of part: a fixed mesh with wings and landing gear, the turning
// propeller and the pilot.
AeroplaneParts buildAeroplane(tw::GameObject& model) {
  AeroplaneParts p;
  tw::GameObject* plane = tw::GameObject::create("plane", &model.transform());
  const vec4 paint(0.98f, 0.8f, 0.15f, 1.0f), stripe(0.9f, 0.2f, 0.18f, 1.0f), white(0.97f, 0.97f, 0.97f, 1.0f);
  tw::MeshBuilder body;
  // Wings, tail and struts are baked into the fuselage's mesh, so they bank and pitch with the
  // plane and can't be moved on their own.
  body.addRoundedBox({0, 0.72f, 0.1f}, {0.62f, 0.6f, 1.7f}, 0.22f, paint)                 // fuselage
      .addRoundedBox({0, 0.72f, -0.95f}, {0.36f, 0.38f, 0.7f}, 0.12f, paint)              // tail boom
      .addBox({0, 0.72f, 0.1f}, {0.64f, 0.1f, 1.2f}, stripe)                              // side stripe
      .addCone({0, 0.72f, 1.05f}, 0.2f, 0.25f, stripe, 10, glm::angleAxis(glm::radians(90.0f), vec3(1, 0, 0)))
      .addRoundedBox({0, 0.66f, 0.2f}, {2.2f, 0.08f, 0.6f}, 0.03f, white)                  // wings
      .addBox({1.0f, 0.67f, 0.2f}, {0.2f, 0.09f, 0.61f}, stripe)
      .addBox({-1.0f, 0.67f, 0.2f}, {0.2f, 0.09f, 0.61f}, stripe)
      .addRoundedBox({0, 0.8f, -1.25f}, {1.0f, 0.05f, 0.3f}, 0.02f, white)                 // tailplane
      .addRoundedBox({0, 1.08f, -1.25f}, {0.06f, 0.55f, 0.36f}, 0.02f, stripe)             // fin
      .addRoundedBox({0, 1.08f, 0.62f}, {0.5f, 0.2f, 0.08f}, 0.03f, vec4(0.6f, 0.85f, 0.98f, 1.0f))  // windscreen
      // Landing gear: struts and two wheels, a tail skid.
      .addBox({0.32f, 0.32f, 0.35f}, {0.04f, 0.3f, 0.04f}, kDark)
      .addBox({-0.32f, 0.32f, 0.35f}, {0.04f, 0.3f, 0.04f}, kDark)
      .addBox({0, 0.35f, -1.2f}, {0.04f, 0.2f, 0.04f}, kDark);
  // Unlike on the other vehicles, the wheels are added to the body's mesh at their final place, so
  // they don't turn. Centre height and radius are both 0.15, which sets them on the road.
  addWheel(body, {0.32f, 0.15f, 0.35f}, 0.15f, 0.1f);
  addWheel(body, {-0.32f, 0.15f, 0.35f}, 0.15f, 0.1f);
  modelPart("fuselage", &plane->transform(), vec3(0), body);
  // Modelled around its own middle with the blades along y, since the spin clip turns this part
  // about z.
  tw::MeshBuilder prop;
  prop.addBox({0, 0, 0}, {0.08f, 0.95f, 0.03f}, kDark)
      .addBox({0, 0.43f, 0}, {0.085f, 0.1f, 0.035f}, stripe)
      .addBox({0, -0.43f, 0}, {0.085f, 0.1f, 0.035f}, stripe)
      .addSphere({0, 0, 0.03f}, 0.07f, kChrome, 6, 8);
  // Put at the fuselage's height of 0.72 and ahead of the nose. The name has to match the spin
  // clip's path.
  modelPart("propeller", &plane->transform(), {0, 0.72f, 1.2f}, prop);

  ChildLook look;
  look.shirt = vec4(0.55f, 0.35f, 0.2f, 1.0f);  // a leather flying jacket
  look.stripe = vec4(0.95f, 0.95f, 0.9f, 1.0f);
  look.backpack = false;
  look.helmet = true;
  look.helmetColour = vec4(0.45f, 0.28f, 0.15f, 1.0f);
  // The name has to stay "pilot" for the arm's wave in the jump clip to find its way.
  p.rider = buildRider("pilot", plane->transform(), {0, 0.04f, 0.05f}, look);
  // The right arm reaches forward and stays so, as the clips move the left arm alone.
  setEuler(*p.rider, "torso/arm_r", {-40.0f, 0, 10.0f});
  p.animator = &plane->addComponent<tw::Animator>(aeroplaneAnimatorController());
  // The listener sits on the same object as the animator, whose jump and slide clips send events
  // when they end. It is added for the garage's plane too, since both templates use this builder.
  plane->addComponent<CharacterAnimationEventListner>();
  // A static call that runs again for each plane built, so the registration has to bear being
  // repeated.
  CharacterAnimationEventListner::registerClipEvents();
  p.smoke = buildCrashSmoke(plane->transform(), {0, 1.0f, 0.8f});
  // Low under the belly, at y 0.05, where the fuselage scrapes in the slide.
  p.sparks = buildSparks(plane->transform(), {0, 0.05f, 0.1f});
  p.animators = {p.animator};
  return p;
}

struct CarParts : Built {
  tw::Animator* animator = nullptr;
  // Found on "body", not on the car object, which has no mesh of its own.
  tw::MeshRenderer* body = nullptr;
  tw::GameObject* exhaust = nullptr;
  tw::GameObject* smoke = nullptr;
};

// The car is split in two below its animator: "body" takes the squash and the bounce, while the
// axles stay outside it and keep their round shape and height.
CarParts buildCar(tw::GameObject& model) {
  CarParts p;
  tw::GameObject* car = tw::GameObject::create("car", &model.transform());
  tw::GameObject* bodyObject = tw::GameObject::create("body", &car->transform());
  const vec4 paint(0.82f, 0.08f, 0.12f, 1.0f), white(0.97f, 0.97f, 0.97f, 1.0f), glass(0.6f, 0.85f, 0.98f, 1.0f);
  tw::MeshBuilder shell;
  // Heights here count from the body's origin at road level. The clips scale y about that same
  // origin, so the shell flattens downwards.
  shell.addRoundedBox({0, 0.5f, 0}, {1.2f, 0.46f, 1.9f}, 0.16f, paint)
      .addRoundedBox({0, 0.74f, 0.5f}, {1.1f, 0.12f, 0.7f}, 0.06f, paint)     // bonnet
      .addBox({0, 0.52f, 0}, {1.22f, 0.08f, 1.6f}, white)                      // racing stripe round the side
      .addBox({0, 0.75f, 0.5f}, {0.25f, 0.13f, 0.72f}, white)                  // and over the bonnet
      .addBox({0, 0.95f, 0.15f}, {1.0f, 0.3f, 0.05f}, glass)                   // windscreen
      .addRoundedBox({0, 0.98f, -0.8f}, {1.15f, 0.06f, 0.24f}, 0.02f, kDark)   // spoiler
      .addBox({0.45f, 0.86f, -0.8f}, {0.06f, 0.18f, 0.06f}, kDark)
      .addBox({-0.45f, 0.86f, -0.8f}, {0.06f, 0.18f, 0.06f}, kDark)
      .addBox({0.38f, 0.55f, -0.96f}, {0.25f, 0.1f, 0.02f}, vec4(1.0f, 0.1f, 0.1f, 1.0f))   // tail lamps
      .addBox({-0.38f, 0.55f, -0.96f}, {0.25f, 0.1f, 0.02f}, vec4(1.0f, 0.1f, 0.1f, 1.0f))
      .addSphere({0.38f, 0.58f, 0.95f}, 0.08f, vec4(1.0f, 0.97f, 0.75f, 1.0f), 6, 8)         // headlamps
      .addSphere({-0.38f, 0.58f, 0.95f}, 0.08f, vec4(1.0f, 0.97f, 0.75f, 1.0f), 6, 8)
      .addCylinder({0, 0.88f, 0.02f}, 0.14f, 0.03f, kDark, 12,
                   glm::angleAxis(glm::radians(-60.0f), vec3(1, 0, 0)));      // steering wheel
  // The shell has the glowing material; wings and wheels are separate parts.
  bodyObject->addComponent<tw::MeshRenderer>(shell.build(), glowingBody());
  p.body = bodyObject->getComponent<tw::MeshRenderer>();
  // The wings fold out of the doors for a jump; scaled along x from their root at the side.
  for (auto [name, side] : {std::pair{"wing_l", -1.0f}, std::pair{"wing_r", 1.0f}}) {
    // The mesh runs from the part's origin outwards, 0 to 0.9 on its own side, so scaling along x
    // keeps the root at 0.58 in place. Fully open, a tip is at 0.58 + 0.9 = 1.48; folded, the wing
    // is 0.9 * 0.05 = 0.045 long.
    tw::MeshBuilder wing;
    wing.addRoundedBox({side * 0.45f, 0, 0}, {0.9f, 0.05f, 0.55f}, 0.02f, white)
        .addBox({side * 0.82f, 0.0f, 0}, {0.16f, 0.06f, 0.56f}, paint);
    tw::GameObject* w = modelPart(name, &bodyObject->transform(), {side * 0.58f, 0.62f, -0.1f}, wing);
    // The same 0.05 as the folded clip, so the wings are already in before the animator first
    // writes to them.
    w->transform().setLocalScale({0.05f, 1.0f, 1.0f});
  }
  // Two wheels share one part, at x -0.6 and 0.6, and turn about the axle through its origin. With
  // both at 0.26, radius and height put them on the road.
  for (auto [name, z] : {std::pair{"axle_front", 0.62f}, std::pair{"axle_rear", -0.62f}}) {
    tw::MeshBuilder w;
    addWheel(w, {0.6f, 0, 0}, 0.26f, 0.2f);
    addWheel(w, {-0.6f, 0, 0}, 0.26f, 0.2f);
    modelPart(name, &car->transform(), {0, 0.26f, z}, w);
  }
  ChildLook look;
  look.shirt = vec4(0.98f, 0.98f, 0.98f, 1.0f);
  look.stripe = paint;
  look.backpack = false;
  look.helmet = true;
  look.helmetColour = vec4(0.98f, 0.85f, 0.15f, 1.0f);
  // Seated below "body" so that the slide lowers and flattens the driver along with the shell. The
  // car's clips use no path through "driver".
  p.rider = buildRider("driver", bodyObject->transform(), {0, -0.16f, -0.25f}, look);
  // Legs further forward than on the scooter, -80 against -50 degrees, for the low seat.
  sit(*p.rider, -80.0f, -55.0f);
  p.animator = &car->addComponent<tw::Animator>(carAnimatorController());
  // Attached to the car, not to the body, so the squash doesn't distort it.
  p.exhaust = buildExhaust(car->transform(), {0.35f, 0.28f, -1.0f});
  p.smoke = buildCrashSmoke(car->transform(), {0, 0.85f, 0.6f});
  p.animators = {p.animator};
  return p;
}

// ---- what every ridden template has alike ------------------------------------------------------

tw::GameObject& modelOf(tw::GameObject& root) { return *tw::GameObject::create("model", &root.transform()); }

// Takes the magnet and hammer by reference because they are fields of the concrete controller,
// while c is just the common base; what is built here lands directly in those fields.
void finishCharacter(tw::GameObject& root, CharacterBasicController& c, tw::GameObject& rider, tw::Ref<tw::GameObject>& magnet,
                     tw::Ref<tw::GameObject>& hammer, float shadow) {
  root.addComponent<GravityController>();
  root.addComponent<tw::BlobShadow>().radius = shadow;
  // Dereferenced without a test, so the rider must be one from buildRider, with "torso" and its
  // "arm_r" in place.
  tw::Transform& torso = *rider.transform().find("torso");
  // Both items hang on the animated body: the magnet follows the torso's lean, and the hammer
  // swings with the right arm.
  magnet = buildMagnet(torso, {0.0f, 0.95f, 0.0f});
  hammer = buildHammer(*torso.find("arm_r"));
  addCharacterEffectsAndSounds(root, c);
}

// The hit stars are attached here so that they stay with the head through a fall. The joint has to
// exist.
tw::Transform& headOf(tw::GameObject& rider) { return *rider.transform().find("torso/head"); }

// The garage shows each vehicle from the side, three quarters towards the camera.
constexpr float kMenuYaw = -65.0f;

// Works from the common part of any builder's result. The references in b are needed just during
// this call; the menu keeps the animators.
void finishMenu(tw::GameObject& root, tw::GameObject& model, const Built& b, const char* name, float enginePitch) {
  // The yaw goes on "model", which lies above the animated objects, so no clip overwrites it and
  // the root stays free for placing.
  model.transform().setLocalEulerAngles({0, kMenuYaw, 0});
  auto& menu = root.addComponent<VehiclesMainMenuAnimationController>();
  menu.displayName = name;
  for (tw::Animator* a : b.animators) menu.vehicleAnimators.emplace_back(a);
  // A pitch of 0 stands for a vehicle without an engine: the two boards pass it and get no sound
  // source.
  if (enginePitch > 0.0f) menu.vehicleMainMenuIdleAudioSource = engineHum(root, enginePitch);
}

}  // namespace

// The ridden templates copy the tuning into their functions, since these can run after the
// reference passed in is gone. The garage templates need no tuning.
void registerVehicleTemplates(tw::Templates& templates, const RunnerTuning& tuning) {
  // The five ridden templates go in the same order: controller, root set-up, model, then the parts
  // copied into the controller's fields, and the shared pieces last. The stars and finishCharacter
  // need the rider, so they can't come before the model.
  templates.add(kOneWheelTemplate, [tuning](tw::GameObject& root) {
    auto& c = root.addComponent<OneWheelCharacterController>();
    setUpCharacterRoot(root, tuning, c);
    OneWheelParts p = buildOneWheel(modelOf(root));
    c.mOneWheelAnimator = p.board;
    c.mOneWheelCharacterAnimator = p.riderAnimator;
    c.stratDustEffect = p.dust;
    c.characterHitStarHead = buildHitStars(headOf(*p.rider));
    finishCharacter(root, c, *p.rider, c.magnetGameobject, c.hammerGameobject, 0.4f);
  });
  // Beyond what the boards need, the controller gets the body's renderer for the glow, two smoke
  // effects and a looping engine sound.
  templates.add(kScooterTemplate, [tuning](tw::GameObject& root) {
    auto& c = root.addComponent<ScooterCharacterController>();
    setUpCharacterRoot(root, tuning, c);
    ScooterParts p = buildScooter(modelOf(root));
    c.mScooterAnimator = p.animator;
    c.scooterMeshRenderer = p.body;
    c.scooterSmokeExhaustEffect = p.exhaust;
    c.scooterSmokeDestroyEffect = p.smoke;
    c.characterHitStarHead = buildHitStars(headOf(*p.rider));
    // The same pitch constant is used in the garage, so the scooter sounds alike in both places.
    c.idleAudioSource = engineHum(root, kScooterEnginePitch);
    finishCharacter(root, c, *p.rider, c.magnetGameobject, c.hammerGameobject, 0.5f);
  });
  // The last argument of finishCharacter is the shadow's radius: 0.4 for both boards, 0.5 for the
  // scooter.
  templates.add(kSkateboardTemplate, [tuning](tw::GameObject& root) {
    auto& c = root.addComponent<SkateboardCharacterController>();
    setUpCharacterRoot(root, tuning, c);
    SkateboardParts p = buildSkateboard(modelOf(root));
    c.mSkateboardAnimator = p.board;
    c.mSkateboardCharacterAnimator = p.riderAnimator;
    c.skateBoardSlideSmokeEffect = p.turnSmoke;
    c.characterHitStarHead = buildHitStars(headOf(*p.rider));
    finishCharacter(root, c, *p.rider, c.magnetGameobject, c.hammerGameobject, 0.4f);
  });
  // The plane has the widest shadow, 0.9, and sparks in place of an exhaust.
  templates.add(kAeroplaneTemplate, [tuning](tw::GameObject& root) {
    auto& c = root.addComponent<AeroplaneCharacterController>();
    setUpCharacterRoot(root, tuning, c);
    AeroplaneParts p = buildAeroplane(modelOf(root));
    c.mAeroplaneAnimator = p.animator;
    c.aeroplaneSmokeDestroyEffect = p.smoke;
    c.slideSparkParticleEffect = p.sparks;
    c.idleAudioSource = engineHum(root, kAeroplaneEnginePitch);
    finishCharacter(root, c, *p.rider, c.magnetGameobject, c.hammerGameobject, 0.9f);
  });
  // Wired like the scooter; the wings need no pointer, being reached through the car's animator.
  templates.add(kCarTemplate, [tuning](tw::GameObject& root) {
    auto& c = root.addComponent<CarCharacterController>();
    setUpCharacterRoot(root, tuning, c);
    CarParts p = buildCar(modelOf(root));
    c.mCarCharacterAnimator = p.animator;
    c.carMeshRenderer = p.body;
    c.carSmokeExhaustEffect = p.exhaust;
    c.carSmokeDestroyEffect = p.smoke;
    c.idleAudioSource = engineHum(root, kCarEnginePitch);
    finishCharacter(root, c, *p.rider, c.magnetGameobject, c.hammerGameobject, 0.85f);
  });

  // The model is kept in a variable because it is used twice: the builder fills it and finishMenu
  // turns it. The builder's result is a temporary that lives until the call is over, long enough
  // for the reference to it.
  templates.add(kOneWheelMenuTemplate, [](tw::GameObject& root) {
    tw::GameObject& model = modelOf(root);
    finishMenu(root, model, buildOneWheel(model), "One-wheel", 0.0f);
  });
  templates.add(kScooterMenuTemplate, [](tw::GameObject& root) {
    tw::GameObject& model = modelOf(root);
    finishMenu(root, model, buildScooter(model), "Scooter", kScooterEnginePitch);
  });
  templates.add(kSkateboardMenuTemplate, [](tw::GameObject& root) {
    tw::GameObject& model = modelOf(root);
    finishMenu(root, model, buildSkateboard(model), "Skateboard", 0.0f);
  });
  templates.add(kAeroplaneMenuTemplate, [](tw::GameObject& root) {
    tw::GameObject& model = modelOf(root);
    finishMenu(root, model, buildAeroplane(model), "Aeroplane", kAeroplaneEnginePitch);
  });
  // The same steps as the other garage templates, with a scale added at the end.
  templates.add(kCarMenuTemplate, [](tw::GameObject& root) {
    tw::GameObject& model = modelOf(root);
    finishMenu(root, model, buildCar(model), "Car", kCarEnginePitch);
    // finishMenu sets the rotation and leaves the scale alone, so the two combine in either order.
    // The ridden car keeps its full size.
    model.transform().setLocalScale(glm::vec3(0.85f));  // the biggest of them, kept clear of the labels
  });
}

}  // namespace tarnwick
