#pragma once
// CPU particles drawn as camera-facing quads: dust, smoke, exhaust, sparks, bursts, fog banks.
// The simulation is plain data stepped in update (game time), so it runs and tests headless.
// Each system draws from its own generator, seeded from settings.randomSeed and the object's name,
// so cosmetic particles never shift the game's random sequence and a run repeats exactly.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace tw {

enum class EmitShape { Cone, Sphere, Box };

struct ParticleBurst {
  float time = 0.0f;  // s into each cycle
  int count = 10;
};

struct ParticleSettings {
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;          // s per emission cycle; bursts repeat every cycle when looping
  float rateOverTime = 10.0f;     // particles per second while playing
  std::vector<ParticleBurst> bursts;
  float lifetimeMin = 1.0f, lifetimeMax = 1.0f;  // s
  float speedMin = 1.0f, speedMax = 1.0f;        // world units per second
  float sizeStart = 0.3f, sizeEnd = 0.3f;        // quad width, world units
  glm::vec4 colorStart{1.0f};
  glm::vec4 colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
  glm::vec3 gravity{0.0f};        // world units per second squared, world space
  float drag = 0.0f;              // fraction of velocity lost per second
  EmitShape shape = EmitShape::Cone;
  float coneAngle = 25.0f;        // degrees off the emitter's +z
  float radius = 0.1f;            // spawn radius for cone and sphere
  glm::vec3 boxExtents{0.5f};     // half size for box
  bool worldSpace = true;         // false: particles move with the emitter
  int maxParticles = 200;
  bool additive = false;          // sparks and glows add light instead of covering
  // Large puffs (fog banks) fade out this close to the road (world y 0) and to the camera, so the
  // line where a quad cuts the road or the view never shows; 0 for none.
  float softGround = 0.0f;        // world units of height
  float softNear = 0.0f;          // world units from the camera
  uint32_t randomSeed = 0;        // 0: derived from the object's name
};

struct Particle {
  glm::vec3 position{0.0f};  // world, or emitter-local when !worldSpace
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float seed = 0.0f;  // 0..1, varies the look per particle

  float t() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
 public:
  ~ParticleSystem() override;

  ParticleSettings settings;

  void play();
  // Stops emitting; live particles carry on until their lifetime ends.
  void stop();
  // Stops and removes every particle at once.
  void clear();
  // Emits count particles now, playing or not (capped by maxParticles).
  void emit(int count);
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int aliveCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by dt seconds; update() calls it with the game's deltaTime.
  void simulate(float dt);

  // Size and colour of a particle at its current age.
  float sizeOf(const Particle& p) const;
  glm::vec4 colorOf(const Particle& p) const;

  void awake() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  int& registrySlot() { return slot_; }

 private:
  float random01();
  float randomRange(float a, float b) { return a + (b - a) * random01(); }
  glm::vec3 randomUnit();
  void spawnOne();
  void emitDue(float from, float to);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;
  float rateCarry_ = 0.0f;
  uint32_t rng_ = 0;
  bool seeded_ = false;
  int slot_ = -1;
};

}  // namespace tw
