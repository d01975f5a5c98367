#pragma once
// The silent backend: headless runs, tests, and machines without a sound device. It keeps each
// voice's place in its clip by the clock, at the voice's pitch, so a one-shot stops playing
// when a real one would and the game's "is it still playing?" checks behave the same.

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace tw {

class NullAudioBackend : public AudioBackend {
 public:
  std::string_view name() const override { return "null"; }
  bool hasOutput() const override { return false; }

  VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
  void stop(VoiceId voice) override;
  void setPaused(VoiceId voice, bool paused) override;
  void setParams(VoiceId voice, const VoiceParams& params) override;
  VoiceState state(VoiceId voice) const override;
  std::optional<VoiceInfo> inspect(VoiceId voice) const override;
  void update(float unscaledDt) override;
  void setOutputPaused(bool paused) override { outputPaused_ = paused; }

  size_t voiceCount() const { return voices_.size(); }
  std::vector<VoiceId> voiceIds() const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    bool paused = false;
    // A voice started this frame begins counting at the next one; otherwise it would be a
    // whole frame ahead of the sound it stands for.
    bool fresh = true;
    double position = 0.0;  // frames into the clip
  };
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
  bool outputPaused_ = false;
};

}  // namespace tw
