#pragma once
// A headless scene for collision tests: a real Engine, layers named as the game names them,
// and helpers that build floors, walls, ramps and a runner the way the road does.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

namespace physics_test {

inline constexpr int kRoadLayer = 8;
inline constexpr int kObstacleLayer = 9;
inline constexpr int kCharacterLayer = 10;
inline constexpr float kFrame = 1.0f / 60.0f;

// Calls move() once per frame from update, as the game's character does, and keeps the flags.
struct Runner : tw::Component {
  std::function<glm::vec3(int frame)> step;  // the displacement of each frame
  std::vector<uint32_t> flags;
  std::vector<glm::vec3> positions;           // after each move
  std::vector<tw::ControllerHit> hits;
  void update() override {
    auto* cc = getComponent<tw::CharacterController>();
    flags.push_back(cc->move(step ? step(static_cast<int>(flags.size())) : glm::vec3(0.0f)));
    positions.push_back(transform().position());
  }
  void onControllerColliderHit(const tw::ControllerHit& hit) override { hits.push_back(hit); }
  uint32_t allFlags() const {
    uint32_t all = 0;
    for (uint32_t f : flags) all |= f;
    return all;
  }
};

class TestScene {
 public:
  TestScene() {
    tw::Layers::define(kRoadLayer, "road");
    tw::Layers::define(kObstacleLayer, "road_obstracle");
    tw::Layers::define(kCharacterLayer, "character");
    tw::Physics::resetLayerCollisions();
  }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }

  tw::GameObject* box(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                      int layer = kRoadLayer, bool trigger = false) {
    tw::GameObject* go = tw::GameObject::create(name, center);
    go->setLayer(layer);
    auto& c = go->addComponent<tw::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return go;
  }
  // Road segments of the given length laid end to end along +z from z0, top face at y = 0.
  void road(int segments, float length, float z0 = -5.0f, float width = 9.0f) {
    for (int i = 0; i < segments; ++i)
      box("road" + std::to_string(i), {0.0f, -0.5f, z0 + length * (i + 0.5f)}, {width, 1.0f, length});
  }
  // A wedge rising along +z: bottom at y = 0, front edge at zFront.
  tw::GameObject* ramp(const std::string& name, float x, float zFront, float length, float height, float width = 2.0f) {
    tw::GameObject* go = tw::GameObject::create(name, {x, height * 0.5f, zFront + length * 0.5f});
    go->setLayer(kObstacleLayer);
    go->addComponent<tw::ConvexHullCollider>().points = tw::ConvexHullCollider::wedgePoints({width, height, length});
    return go;
  }
  // The game's character: a capsule of height 2, radius 0.5 centred 1 above its feet.
  tw::CharacterController& runner(const glm::vec3& feet, std::function<glm::vec3(int)> step = {}) {
    tw::GameObject* go = tw::GameObject::create("character", feet);
    go->setTag("character");
    go->setLayer(kCharacterLayer);
    auto& cc = go->addComponent<tw::CharacterController>();
    cc.height = 2.0f;
    cc.radius = 0.5f;
    cc.center = {0.0f, 1.0f, 0.0f};
    go->addComponent<Runner>().step = std::move(step);
    return cc;
  }
  static Runner& log(tw::CharacterController& cc) { return *cc.getComponent<Runner>(); }
  static void lower(tw::CharacterController& cc) {
    cc.height = 0.5f;
    cc.center = {0.0f, 0.3f, 0.0f};
  }
  // The game's ground ray: from the bottom of the capsule straight down, road layers only.
  static float groundDistance(const tw::CharacterController& cc) {
    glm::vec3 from = cc.transform().position() + cc.center - glm::vec3(0.0f, cc.height * 0.5f, 0.0f);
    tw::RaycastHit hit;
    if (!tw::Physics::raycast(from, {0.0f, -1.0f, 0.0f}, hit, 10.0f, tw::Layers::mask({"road", "road_obstracle"})))
      return 0.0f;
    return hit.distance;
  }

  tw::Engine engine;
};

inline std::string flagNames(uint32_t f) {
  if (f == tw::kCollisionNone) return "none";
  std::string s;
  if (f & tw::kCollisionSides) s += "sides ";
  if (f & tw::kCollisionAbove) s += "above ";
  if (f & tw::kCollisionBelow) s += "below ";
  s.pop_back();
  return s;
}

}  // namespace physics_test
