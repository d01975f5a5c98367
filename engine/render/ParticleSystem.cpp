/*
 * Steps a pool of particles on the CPU and emits new ones from a rate and a list of timed bursts.
 * Each step first ages and moves the live particles, then spawns, so a new particle is not moved
 * until the next step. Spawning draws from the system's own generator, so the order of random
 * calls decides how a seeded run looks.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

namespace tw {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

ParticleSystem::~ParticleSystem() { RenderRegistry<ParticleSystem>::remove(slot_); }
void ParticleSystem::onEnable() { RenderRegistry<ParticleSystem>::add(this, slot_); }
void ParticleSystem::onDisable() { RenderRegistry<ParticleSystem>::remove(slot_); }

void ParticleSystem::awake() {
  if (settings.playOnAwake) play();
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

float ParticleSystem::random01() {
  if (!seeded_) {
    uint32_t s = settings.randomSeed ? settings.randomSeed
                                     : static_cast<uint32_t>(std::hash<std::string>{}(gameObject().name()));
    // A zero state would stay zero through the shifts below, hence the substitute.
    rng_ = s ? s : 0x9e3779b9u;
    seeded_ = true;
  }
  // xorshift32: tiny, fast, and plenty for cosmetic scatter.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleSystem::randomUnit() {
  // Equal slices of z cover equal areas of a sphere, so a uniform z gives uniform directions
  // without bunching at the poles.
  float z = randomRange(-1.0f, 1.0f);
  float a = randomRange(0.0f, 2.0f * kPi);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

void ParticleSystem::play() {
  if (!playing_) {
    // Calling play on a system that is already playing keeps its place in the cycle, so its bursts
    // do not fire again.
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
  }
  playing_ = true;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
  const ParticleSettings& s = settings;
  if (static_cast<int>(particles_.size()) >= std::max(s.maxParticles, 0)) return;
  Particle p;
  glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  switch (s.shape) {
    case EmitShape::Cone: {
      float half = glm::radians(std::clamp(s.coneAngle, 0.0f, 180.0f));
      // Uniform in the cosine rather than in the angle, which spreads directions evenly over the
      // cone's cap.
      float cosA = randomRange(std::cos(half), 1.0f);
      float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
      float a = randomRange(0.0f, 2.0f * kPi);
      dir = {sinA * std::cos(a), sinA * std::sin(a), cosA};
      // The square root offsets the smaller area near the centre; without it spawn points would
      // crowd there.
      float r = s.radius * std::sqrt(random01());
      float b = randomRange(0.0f, 2.0f * kPi);
      pos = {r * std::cos(b), r * std::sin(b), 0.0f};
      break;
    }
    case EmitShape::Sphere:
      dir = randomUnit();
      pos = dir * (s.radius * random01());
      break;
    case EmitShape::Box:
      pos = {randomRange(-1, 1) * s.boxExtents.x, randomRange(-1, 1) * s.boxExtents.y,
             randomRange(-1, 1) * s.boxExtents.z};
      break;
  }
  p.velocity = dir * randomRange(s.speedMin, s.speedMax);
  p.position = pos;
  if (s.worldSpace) {
    const Transform& t = transform();
    p.position = t.transformPoint(pos);
    p.velocity = t.rotation() * p.velocity;
  }
  p.lifetime = std::max(randomRange(s.lifetimeMin, s.lifetimeMax), 1e-3f);
  p.seed = random01();
  particles_.push_back(p);
}

// Bursts whose time lies in [from, to) of the current cycle.
void ParticleSystem::emitDue(float from, float to) {
  for (const ParticleBurst& b : settings.bursts)
    if (b.time >= from && b.time < to) emit(b.count);
}

void ParticleSystem::simulate(float dt) {
  // Written as a negation so that a NaN step is turned away along with zero and negative ones.
  if (!(dt > 0.0f)) return;
  const ParticleSettings& s = settings;

  // Age and move the live particles; the dead leave by swapping with the last.
  float keep = std::max(0.0f, 1.0f - s.drag * dt);
  glm::vec3 g = s.gravity;
  if (!s.worldSpace) g = glm::inverse(transform().rotation()) * g;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, because the particle swapped in has not been stepped yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }

  if (!playing_) return;
  // Continuous emission, carrying the fraction so low rates still emit on time.
  rateCarry_ += std::max(s.rateOverTime, 0.0f) * dt;
  // At 10 per second and 0.016 s steps the carry grows by 0.16; the seventh step reaches 1.12,
  // emits one and keeps 0.12.
  int n = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(n);
  emit(n);

  // Bursts over the cycle, wrapping when looping.
  float duration = std::max(s.duration, 1e-3f);
  float from = cycleTime_, to = cycleTime_ + dt;
  if (from == 0.0f) emitDue(-1.0f, 0.0f);  // bursts at time 0 (or before) fire on the first step
  // One long step may cross several cycle ends. With a duration of 1, from 0.9 and to 2.2, the
  // ranges fired are [0.9, 1), [0, 1) and finally [0, 0.2).
  while (to >= duration) {
    emitDue(from, duration);
    if (!s.looping) {
      playing_ = false;
      cycleTime_ = duration;
      return;
    }
    to -= duration;
    from = 0.0f;
    emitDue(-1.0f, 0.0f);
  }
  emitDue(from, to);
  cycleTime_ = to;
}

float ParticleSystem::sizeOf(const Particle& p) const {
  return glm::mix(settings.sizeStart, settings.sizeEnd, glm::clamp(p.t(), 0.0f, 1.0f));
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
  return glm::mix(settings.colorStart, settings.colorEnd, glm::clamp(p.t(), 0.0f, 1.0f));
}

}  // namespace tw
