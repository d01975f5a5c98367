#pragma once
// Plays clips from a scene object through a mixer group. Fields may be changed at any time:
// the frame update pushes volume, pitch and loop to the playing voices, so a pitch set in
// update() is heard in the same frame (the game's music follows the run's speed). Sounds stop
// when the source is disabled or destroyed.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace tw {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;         // linear gain before the mixer, 0..1 (more is allowed, up to +20 dB)
  float pitch = 1.0f;          // playback rate; 2 is an octave up and twice as fast
  bool loop = false;
  bool playOnAwake = false;    // plays the clip each time the source is enabled
  std::string group = "SFX";   // "Master", "Music" or "SFX"; another name plays through Master

  ~AudioSource() override;

  // Plays the clip from its start, restarting it if it is playing. Does nothing without a
  // clip or while the source is disabled.
  void play();
  // Stops the clip and any one-shots.
  void stop();
  void pause();
  void unPause();
  // The clip or a one-shot is sounding (not paused, not ended).
  bool isPlaying() const;
  bool isPaused() const;
  // Plays another clip once over whatever is playing, at volume x volumeScale; it follows the
  // source's pitch and group, and stop() ends it.
  void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  // Seconds into the playing clip (0 when stopped).
  float time() const;
  // Sets the pitch and tells the backend now rather than at the frame update.
  void setPitch(float value);
  // The clip's voice in the backend, kNoVoice when it is not playing (tools and tests).
  VoiceId voiceId() const { return main_.id; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

  // AudioSystem use: push the fields to the voices and drop those that ended; forget voices
  // when the backend goes.
  void syncVoices();
  void forgetVoices();

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    float volumeScale = 1.0f;
    VoiceParams sent;  // what the backend was last told
  };
  VoiceParams paramsFor(float volumeScale) const;
  MixerGroup mixerGroup() const;
  void push(Voice& v);
  void stopAll();

  Voice main_;
  std::vector<Voice> oneShots_;
  mutable std::string warnedGroup_;  // the unknown group name already reported
};

}  // namespace tw
