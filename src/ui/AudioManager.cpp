/*
 * Loads the stored levels into the mixer on awake; clicks from anywhere reach the audio source
 * through GameManager, and a missing link makes them silent.
 */
#include "src/ui/AudioManager.h"

#include "src/game/GameManager.h"
#include "src/ui/SettingCanvasController.h"

namespace tarnwick {

void AudioManager::awake() { applyStoredAudioLevels(tw::AudioMixer::instance()); }

void AudioManager::playButtonAudio() {
  if (tw::AudioSource* source = mButtonAudioSource.get()) source->play();
}

void playClick() {
  GameManager* gm = GameManager::instance.get();
  if (AudioManager* audio = gm ? gm->mAudioManager.get() : nullptr) audio->playButtonAudio();
}

}  // namespace tarnwick
