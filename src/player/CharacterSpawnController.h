#pragma once
// Creates the selected catalogue entry's character under the spawn anchor when a run starts, and
// is where every other component finds the live character.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace tarnwick {

class CharacterBasicController;

class CharacterSpawnController : public tw::Component {
 public:
  tw::Ref<tw::GameObject> mCharacterTransform;    // anchor: its placement is every run's start
  tw::Ref<tw::GameObject> lastSpawnedCharacter;   // owned: the character created last
  tw::Ref<CharacterBasicController> mCharacterBasicController;  // the live character

  // Replaces any earlier character with a copy of the selected entry's template.
  tw::GameObject* getNewCharacterInstance();
  tw::GameObject* getCurrentCharacterInstance() const { return lastSpawnedCharacter.get(); }
  CharacterBasicController* getCharacterBasicController() const { return mCharacterBasicController.get(); }
};

}  // namespace tarnwick
