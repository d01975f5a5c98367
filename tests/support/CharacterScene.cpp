/*
 * Boots the game's scene around a SpyRunner and keeps plain pointers to the level and runner found
 * in it, which the accessors and helpers then use. The constructor does all the wiring, so
 * obstacles and pickups can be placed as soon as it returns. Placed objects hang under the level's
 * obstacle parent, and timeUntil drives frames until a condition holds.
 */
#include "CharacterScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "src/game/GameLayers.h"
#include "src/player/CharacterSpawnController.h"
#include "src/scenes/GameSetup.h"
#include "src/scenes/RunnerTemplate.h"

namespace tarnwick::testing {

CharacterScene::CharacterScene() {
  registerGame();
  gameSceneOptions() = GameSceneOptions{true, false, false};  // released, plain empty road
  engine().templates().add("spy_runner", [](tw::GameObject& root) {
    buildRunner(root, RunnerTuning{}, root.addComponent<SpyRunner>());
  });
  GameManager& manager = gameManager();
  manager.vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs = {{"spy_runner", "runner_menu", 0, 0.0f, true}};
  loadScene(1);
  step();
  tw::GameObject* cam = tw::GameObject::findWithTag("MainCamera");
  level_ = cam->getComponent<LevelManager>();
  // The cast gives null unless the spawned runner came from the template above, the list's only
  // entry.
  runner_ = dynamic_cast<SpyRunner*>(level_->mCharacterSpawnController->getCharacterBasicController());
}

tw::GameObject* CharacterScene::box(const std::string& name, float x, float z, glm::vec3 size, float bottom) {
  tw::GameObject* o = tw::GameObject::create(name, &obstacles().transform());
  o->setLayer(kLayerRoadObstracle);
  o->transform().setPosition({x, bottom, z});
  auto& c = o->addComponent<tw::BoxCollider>();
  c.size = size;
  // Raised by half the height so the box stands on its origin: size.y 2 with bottom 0.5 spans y
  // 0.5 to 2.5.
  c.center = glm::vec3(0.0f, size.y * 0.5f, 0.0f);
  return o;
}

tw::Collider* CharacterScene::pickup(const std::string& tag) {
  tw::GameObject* o = tw::GameObject::create(tag + "_pickup", &obstacles().transform());
  o->setTag(tag);
  o->setLayer(kLayerPickup);
  auto& c = o->addComponent<tw::BoxCollider>();
  c.isTrigger = true;
  o->transform().setPosition({100.0f, 0.0f, -100.0f});  // out of the way: tests hand it over
  return &c;
}

float CharacterScene::x() const { return runner_->transform().position().x; }
float CharacterScene::y() const { return runner_->transform().position().y; }

float CharacterScene::timeUntil(const std::function<bool()>& pred, float maxSeconds) {
  // The condition is tested before each frame, so one that already holds returns 0 without
  // stepping.
  const double start = tw::Time::timeAsDouble();
  while (!pred() && tw::Time::timeAsDouble() - start < maxSeconds) step();
  return static_cast<float>(tw::Time::timeAsDouble() - start);
}

}  // namespace tarnwick::testing
