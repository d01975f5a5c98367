#pragma once
// Times the six seconds that open every run: the bell, the child setting off, the bus's exhaust
// and the bus pulling out, then hands the run back to the run controller.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class AudioSource;
}

namespace tarnwick {

class LevelManager;
class SchoolBusController;
class CharacterBasicController;

class GameStartController : public tw::Component {
 public:
  // Game seconds from the start of the sequence.
  static constexpr float kBellDelay = 0.2f;
  static constexpr float kReleaseCharacterDelay = 4.0f;
  static constexpr float kShowExhaustDelay = 5.9f;
  static constexpr float kSequenceLength = 6.0f;

  tw::Ref<LevelManager> mLevelManager;
  tw::Ref<SchoolBusController> mSchoolBusController;
  tw::Ref<tw::AudioSource> mAudioSourceBell;
  std::string goCuePrefab;  // template of the cue shown over the child when control starts; empty: none

  // Called once per run; startSequenceComplete runs when the bus has pulled out.
  void showGameStartSequence(std::function<void()> startSequenceComplete);

 private:
  CharacterBasicController* liveCharacter() const;
  void showGoCue();
};

}  // namespace tarnwick
