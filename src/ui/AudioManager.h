#pragma once
// The button click for every screen of the game, and the stored sound levels put into the
// mixer as soon as the persistent object starts, so a player who turned the music off hears
// none in a run opened straight away (before any settings panel has started).

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tarnwick {

class AudioManager : public tw::Component {
 public:
  tw::Ref<tw::AudioSource> mButtonAudioSource;

  // Plays the click from its start, restarting it if it is playing.
  void playButtonAudio();

  void awake() override;
};

// The click through the persistent object, when it has an audio manager; nothing otherwise.
void playClick();

}  // namespace tarnwick
