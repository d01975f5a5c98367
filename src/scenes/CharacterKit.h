#pragma once
// The pieces every character template is made of: the blocky child (limbs on their own pivots,
// so clips can swing them), the capsule and tuning, the effect props (stars, bursts, magnet,
// hammer) and the sounds of the shared motion. The runner and the five vehicles build from it.

#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/audio/SoundRecipes.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"

namespace tw {
class AudioSource;
class CharacterController;
class Material;
}  // namespace tw

namespace tarnwick {

class CharacterBasicController;
struct RunnerTuning;

// How the child is dressed. Riders wear a helmet; the runner has a backpack.
struct ChildLook {
  glm::vec4 shirt{0.95f, 0.35f, 0.25f, 1.0f};
  glm::vec4 stripe{1.0f, 0.92f, 0.35f, 1.0f};
  glm::vec4 trousers{0.20f, 0.32f, 0.62f, 1.0f};
  bool backpack = true;
  bool helmet = false;
  glm::vec4 helmetColour{0.2f, 0.6f, 0.95f, 1.0f};
};

// The child under model, feet at its origin, facing +z. Children of model (the clips' paths):
//   "torso", "torso/head", "torso/arm_l", "torso/arm_r", "leg_l", "leg_r"
void buildChildBody(tw::GameObject& model, const ChildLook& look = {});

// One shared plain material for opaque vertex-coloured parts.
std::shared_ptr<tw::Material> plainMaterial();
// A named part at pivot under parent with the mesh built from mb and the plain material.
tw::GameObject* modelPart(const char* name, tw::Transform* parent, const glm::vec3& pivot, const tw::MeshBuilder& mb);
// The same with its own material (a body that glows on a crash needs its own).
tw::GameObject* modelPart(const char* name, tw::Transform* parent, const glm::vec3& pivot, const tw::MeshBuilder& mb,
                          std::shared_ptr<tw::Material> material);

tw::ParticleSystem& addParticles(tw::GameObject& o, const tw::ParticleSettings& s);

// Tag, layer, the capsule and the shared motion tuning (speeds, lanes, jump curve, fall).
tw::CharacterController& setUpCharacterRoot(tw::GameObject& root, const RunnerTuning& tuning,
                                            CharacterBasicController& controller);
// The candy and crash bursts, the boost trail, and the sounds of the shared motion (jumps, slides, turns, hits, power-ups).
void addCharacterEffectsAndSounds(tw::GameObject& root, CharacterBasicController& controller);

// Yellow stars circling over the head, switched off.
tw::GameObject* buildHitStars(tw::Transform& head);
// A burst that plays when switched on and switches itself off when done; starts off.
tw::GameObject* buildBurst(const char* name, tw::Transform& parent, const glm::vec3& at, int count,
                           const glm::vec4& colour, float size);
// Glowing streaks behind the child, started and stopped by the boost; not playing at first.
tw::ParticleSystem& buildBoostTrail(tw::Transform& parent);
// A red horseshoe magnet held over the head, and a wooden mallet in a hand; both start off.
tw::GameObject* buildMagnet(tw::Transform& parent, const glm::vec3& at);
tw::GameObject* buildHammer(tw::Transform& hand);

tw::AudioSource* addSound(tw::GameObject& host, tw::synth::Sound s, float volume = 1.0f, float pitch = 1.0f);

}  // namespace tarnwick
