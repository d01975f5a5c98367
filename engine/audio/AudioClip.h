#pragma once
// A sound in memory: mono float PCM at a sample rate. Clips are immutable once made and shared
// by every source that plays them; a backend uploads each clip once, keyed by its id.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class AudioClip {
 public:
  // Non-finite samples become 0 and the rest are clamped to [-1, 1]; a rate outside 8 kHz to
  // 192 kHz falls back to 44.1 kHz with a log line.
  static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> mono, int sampleRate = 44100);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  size_t frames() const { return samples_.size(); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
  // Unique for the life of the process, so a backend's cache never mistakes a new clip for a dead one.
  uint64_t id() const { return id_; }

 private:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);

  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
  uint64_t id_;
};

}  // namespace tw
