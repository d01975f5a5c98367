#pragma once
// The seam between sources and the sound output: voices that play one clip each. AudioSystem
// owns one backend, OpenAL when a device opens, else the null backend. All calls come from the
// main thread. Voice ids are never reused, so a stale id simply reads as stopped.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace tw {

using VoiceId = uint32_t;
constexpr VoiceId kNoVoice = 0;

// What a voice is told each frame; the gain already includes the mixer.
struct VoiceParams {
  float gain = 1.0f;   // linear
  float pitch = 1.0f;  // playback rate, 1 = as recorded
  bool loop = false;
  float lowPassHz = MixerSnapshot::kNoLowPassHz;
  bool operator==(const VoiceParams&) const = default;
};

enum class VoiceState { Stopped, Playing, Paused };

// A voice as the backend holds it (the values that reached the output).
struct VoiceInfo {
  VoiceState state = VoiceState::Stopped;
  VoiceParams params;
  float position = 0.0f;  // s into the clip
  uint64_t clipId = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // True when sound reaches a device.
  virtual bool hasOutput() const = 0;

  // Starts the clip from its beginning; kNoVoice when nothing could be started.
  virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setPaused(VoiceId voice, bool paused) = 0;
  virtual void setParams(VoiceId voice, const VoiceParams& params) = 0;
  virtual VoiceState state(VoiceId voice) const = 0;
  virtual std::optional<VoiceInfo> inspect(VoiceId voice) const = 0;

  // Once per frame, after the sources have pushed their parameters.
  virtual void update(float unscaledDt) = 0;
  // The whole output held while the app is in the background; voices keep their places.
  virtual void setOutputPaused(bool paused) = 0;
  // A clip died: whatever was uploaded for it may go.
  virtual void releaseClip(uint64_t /*clipId*/) {}
};

}  // namespace tw
