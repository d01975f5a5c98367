/*
 * Plays no sound but keeps the life of each voice: play records the clip and parameters under a
 * new id, and update moves every running voice forward by the clock. Stopping a voice, or reaching
 * the end of a clip that does not loop, erases its entry, so state reads an id that is not in the
 * map as Stopped. Without regular calls to update no one-shot would end.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace tw {

VoiceId NullAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
  if (!clip || clip->frames() == 0) return kNoVoice;
  VoiceId id = nextId_++;
  if (nextId_ == kNoVoice) nextId_ = 1;
  voices_[id] = Voice{clip, params};
  return id;
}

void NullAudioBackend::stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::setPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::setParams(VoiceId voice, const VoiceParams& params) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

std::vector<VoiceId> NullAudioBackend::voiceIds() const {
  std::vector<VoiceId> ids;
  for (const auto& [id, v] : voices_) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

VoiceState NullAudioBackend::state(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return VoiceState::Stopped;
  return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

std::optional<VoiceInfo> NullAudioBackend::inspect(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return std::nullopt;
  const Voice& v = it->second;
  return VoiceInfo{state(voice), v.params, static_cast<float>(v.position / v.clip->sampleRate()), v.clip->id()};
}

void NullAudioBackend::update(float unscaledDt) {
  // Written as a negation so that a NaN step is turned away along with zero and negative ones.
  if (outputPaused_ || !(unscaledDt > 0.0f)) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (v.paused) {
      ++it;
      continue;
    }
    if (v.fresh) {
      v.fresh = false;
      ++it;
      continue;
    }
    const double frames = static_cast<double>(v.clip->frames());
    // A negative pitch counts as 0, which holds the voice in place. At 48000 Hz, pitch 2 and a
    // 0.01 s step, the voice moves 960 frames.
    v.position += static_cast<double>(unscaledDt) * std::max(v.params.pitch, 0.0f) * v.clip->sampleRate();
    if (v.position >= frames) {
      if (!v.params.loop) {
        it = voices_.erase(it);
        continue;
      }
      v.position = std::fmod(v.position, frames);
    }
    ++it;
  }
}

}  // namespace tw
