#include "src/player/CharacterSpawnController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "src/game/GameManager.h"
#include "src/player/CharacterBasicController.h"

namespace tarnwick {

tw::GameObject* CharacterSpawnController::getNewCharacterInstance() {
  if (tw::GameObject* old = lastSpawnedCharacter.get()) tw::GameObject::destroy(old);
  lastSpawnedCharacter.reset();
  mCharacterBasicController.reset();

  GameManager* gm = GameManager::instance.get();
  const std::string key = gm ? gm->SELECTED_VEHICLE : std::string("selected_vehicle");
  const int index = tw::KeyValueStore::shared().getInt(key, 0);
  // The stored index is only ever written for an owned entry, but a damaged store must not
  // crash the run: an index outside the catalogue falls back to the runner at entry 0.
  if (!gm) return nullptr;
  const auto& entries = gm->vehiclesToUnlockPrefabsArray.vehiclesToUnlockPrefabs;
  if (entries.empty()) {
    tw::Log::warning("Vehicle catalogue is empty; no character to spawn");
    return nullptr;
  }
  size_t i = static_cast<size_t>(index);
  if (index < 0 || i >= entries.size()) {
    tw::Log::warning("Selected vehicle ", index, " is not in the catalogue; spawning entry 0");
    i = 0;
  }
  const std::string& templateName = entries[i].prefabVehicleOriginal;
  tw::Templates& templates = tw::Engine::instance().templates();
  if (!templates.has(templateName)) {
    tw::Log::warning("Character template \"", templateName, "\" does not exist");
    return nullptr;
  }
  tw::Transform* anchor = mCharacterTransform ? &mCharacterTransform->transform() : nullptr;
  tw::GameObject* character = templates.instantiate(templateName, anchor);
  lastSpawnedCharacter = character;
  if (character) mCharacterBasicController = character->getComponent<CharacterBasicController>();
  return character;
}

}  // namespace tarnwick
