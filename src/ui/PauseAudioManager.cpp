/*
 * Compares, on every frame, the mix the game state calls for with the one last asked of the mixer,
 * and starts a short blend when they differ.
 */
#include "src/ui/PauseAudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/game/GameManager.h"

namespace tarnwick {

namespace {

bool wantsPausedMix() {
  // Time scale alone is enough, so a frozen game gets the paused mix even without a GameManager.
  if (tw::Time::timeScale() == 0.0f) return true;
  GameManager* gm = GameManager::instance.get();
  return gm && (gm->mCurrentGameState == STATE::PAUSED || gm->mCurrentGameState == STATE::GAME_OVER);
}

}  // namespace

void PauseAudioManager::update() {
  if (wantsPausedMix()) {
    if (isPaused) return;
    tw::AudioMixer::instance().transitionToSnapshot(paused, kBlendSeconds);
    isPaused = true;
    tw::Log::info("Pause audio Snapshot Playing");
  } else if (isPaused) {
    tw::AudioMixer::instance().transitionToSnapshot(un_paused, kBlendSeconds);
    isPaused = false;
    tw::Log::info("UnPause audio Snapshot Playing");
  }
}

}  // namespace tarnwick
