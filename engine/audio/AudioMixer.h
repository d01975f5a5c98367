#pragma once
// The mix every source plays through: three groups (Music and SFX under Master), an exposed
// level in decibels per group, and named snapshots that attenuate groups and muffle them with a
// low-pass, blended over time. The blend runs in unscaled time, so pausing the game clock (time
// scale 0) still fades into the "paused" mix.
//
// A source in group G hears: level(G) x snapshot(G) x level(Master) x snapshot(Master) x its own
// volume, and the lower of the low-pass cutoffs of G and Master.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class MixerGroup { Master, Music, SFX };
constexpr size_t kMixerGroupCount = 3;

struct MixerSnapshot {
  static constexpr float kNoLowPassHz = 22000.0f;  // at or above this the filter is off
  std::array<float, kMixerGroupCount> attenuationDb{0.0f, 0.0f, 0.0f};  // dB per group, 0 = as is
  std::array<float, kMixerGroupCount> lowPassHz{kNoLowPassHz, kNoLowPassHz, kNoLowPassHz};  // Hz per group
};

class AudioMixer {
 public:
  static constexpr float kSilenceDb = -80.0f;  // and below: exactly silent
  static constexpr float kMaxDb = 20.0f;       // levels are clamped here (x10)

  static AudioMixer& instance();

  // 10^(dB/20), clamped to [-80, 20] dB, with -80 dB (and NaN) giving exactly 0.
  static float dbToLinear(float dB);
  // The inverse, -80 dB for 0 and below.
  static float linearToDb(float gain);
  // "Master", "Music", "SFX"; nothing for any other name.
  static std::optional<MixerGroup> groupNamed(std::string_view name);
  static std::string_view groupName(MixerGroup group);

  // Exposed parameters "masterLevel", "musicLevel", "sfxLevel", in dB. setFloat clamps to
  // [-80, 20]; an unknown name or a non-finite value is refused with a log line.
  bool setFloat(std::string_view name, float dB);
  bool getFloat(std::string_view name, float& dB) const;

  // Snapshots "normal" and "paused" exist from the start; more may be added or replaced.
  void addSnapshot(std::string name, const MixerSnapshot& snapshot);
  bool hasSnapshot(std::string_view name) const;
  // Blends from the mix as it stands now to the named snapshot over `seconds` of unscaled time
  // (0 or less: at once). An unknown name leaves the mix alone, with a log line.
  void transitionToSnapshot(std::string_view name, float seconds);
  const std::string& snapshotName() const { return target_; }
  bool isTransitioning() const { return elapsed_ < duration_; }
  // The blended snapshot in force now.
  const MixerSnapshot& currentMix() const { return current_; }

  // Linear gain of a group, its exposed level and snapshot times Master's.
  float groupGain(MixerGroup group) const;
  // Low-pass cutoff for sources in the group (the lower of the group's and Master's).
  float groupLowPassHz(MixerGroup group) const;

  // Advances the blend; AudioSystem calls it once per frame with the unscaled step.
  void update(float unscaledDt);
  // Back to 0 dB everywhere and the "normal" snapshot (tests, a fresh start).
  void reset();

 private:
  AudioMixer();
  const MixerSnapshot* findSnapshot(std::string_view name) const;
  void blend(float t);

  std::array<float, kMixerGroupCount> levelDb_{0.0f, 0.0f, 0.0f};
  std::vector<std::pair<std::string, MixerSnapshot>> snapshots_;
  MixerSnapshot from_, to_, current_;
  std::string target_ = "normal";
  float elapsed_ = 0.0f;   // s into the running transition
  float duration_ = 0.0f;  // s; elapsed_ >= duration_ when no transition runs
};

}  // namespace tw
