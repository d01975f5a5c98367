/*
 * Repairs raw samples before the private constructor stores them, and reports a clip's id to the
 * audio system when its last owner lets go.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace tw {

namespace {
// Starts at 1, so no clip gets the 0 that an unset VoiceInfo holds.
std::atomic<uint64_t> gNextClipId{1};
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> mono, int sampleRate) {
  if (sampleRate < kMinRate || sampleRate > kMaxRate) {
    Log::warning("Audio: clip ", name, " has sample rate ", sampleRate, ", using 44100");
    sampleRate = 44100;
  }
  // The finite test comes first because clamp would let NaN through.
  for (float& s : mono) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(mono), sampleRate));
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), id_(gNextClipId++) {}

AudioClip::~AudioClip() { AudioSystem::releaseClip(id_); }

}  // namespace tw
