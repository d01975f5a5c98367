/*
 * Turns group levels and snapshots into the gain and cutoff that sources read. Levels act at once,
 * while snapshots pass through three copies: transitionToSnapshot sets from_ and to_, update
 * advances the time, and blend writes current_. Update has to run before the sources ask for their
 * gain, or they hear the previous frame's mix. The name tables, levels and snapshot arrays are all
 * indexed by MixerGroup, so their order must match the enum.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace tw {

namespace {

constexpr std::array<std::string_view, kMixerGroupCount> kGroupNames = {"Master", "Music", "SFX"};
constexpr std::array<std::string_view, kMixerGroupCount> kLevelNames = {"masterLevel", "musicLevel", "sfxLevel"};

std::optional<size_t> levelIndex(std::string_view name) {
  for (size_t i = 0; i < kLevelNames.size(); ++i)
    if (kLevelNames[i] == name) return i;
  return std::nullopt;
}

// The paused mix: the music drops back and goes muffled, as if behind a door; effects stay
// clear, since the crash and the popups' sounds play while it is in force.
MixerSnapshot pausedSnapshot() {
  MixerSnapshot s;
  s.attenuationDb[static_cast<size_t>(MixerGroup::Music)] = -10.0f;
  s.lowPassHz[static_cast<size_t>(MixerGroup::Music)] = 700.0f;
  return s;
}

}  // namespace

AudioMixer& AudioMixer::instance() {
  static AudioMixer mixer;
  return mixer;
}

AudioMixer::AudioMixer() { reset(); }

void AudioMixer::reset() {
  levelDb_.fill(0.0f);
  snapshots_.clear();
  snapshots_.emplace_back("normal", MixerSnapshot{});
  snapshots_.emplace_back("paused", pausedSnapshot());
  // All three are reset so that a blend under way leaves nothing behind; equal zero times then
  // mean no transition is running.
  from_ = to_ = current_ = MixerSnapshot{};
  target_ = "normal";
  elapsed_ = duration_ = 0.0f;
}

float AudioMixer::dbToLinear(float dB) {
  // Written as a negated comparison because NaN fails every comparison and so lands here too. For
  // ordinary values, -20 dB gives 0.1 and 20 dB gives 10.
  if (!(dB > kSilenceDb)) return 0.0f;  // also NaN
  return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

float AudioMixer::linearToDb(float gain) {
  if (!(gain > 0.0f)) return kSilenceDb;
  return std::clamp(20.0f * std::log10(gain), kSilenceDb, kMaxDb);
}

std::optional<MixerGroup> AudioMixer::groupNamed(std::string_view name) {
  for (size_t i = 0; i < kGroupNames.size(); ++i)
    if (kGroupNames[i] == name) return static_cast<MixerGroup>(i);
  return std::nullopt;
}

std::string_view AudioMixer::groupName(MixerGroup group) { return kGroupNames[static_cast<size_t>(group)]; }

bool AudioMixer::setFloat(std::string_view name, float dB) {
  auto i = levelIndex(name);
  if (!i) {
    Log::warning("AudioMixer: no exposed parameter ", name);
    return false;
  }
  if (!std::isfinite(dB)) {
    Log::warning("AudioMixer: ignored a non-finite value for ", name);
    return false;
  }
  levelDb_[*i] = std::clamp(dB, kSilenceDb, kMaxDb);
  return true;
}

bool AudioMixer::getFloat(std::string_view name, float& dB) const {
  auto i = levelIndex(name);
  if (!i) return false;
  dB = levelDb_[*i];
  return true;
}

// Replacing a snapshot does not alter a blend already heading for it, since to_ is a copy; the new
// values apply from the next transition.
void AudioMixer::addSnapshot(std::string name, const MixerSnapshot& snapshot) {
  for (auto& [n, s] : snapshots_)
    if (n == name) {
      s = snapshot;
      return;
    }
  snapshots_.emplace_back(std::move(name), snapshot);
}

const MixerSnapshot* AudioMixer::findSnapshot(std::string_view name) const {
  for (const auto& [n, s] : snapshots_)
    if (n == name) return &s;
  return nullptr;
}

bool AudioMixer::hasSnapshot(std::string_view name) const { return findSnapshot(name) != nullptr; }

void AudioMixer::transitionToSnapshot(std::string_view name, float seconds) {
  const MixerSnapshot* snap = findSnapshot(name);
  if (!snap) {
    Log::warning("AudioMixer: no snapshot ", name);
    return;
  }
  // From wherever the mix is now, so a reversal mid-blend does not jump.
  from_ = current_;
  to_ = *snap;
  target_ = std::string(name);
  elapsed_ = 0.0f;
  // A zero, negative or non-finite time becomes 0, and the blend below then jumps straight to the
  // end, because update does nothing when no transition is running.
  duration_ = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
  blend(duration_ > 0.0f ? 0.0f : 1.0f);
}

void AudioMixer::update(float unscaledDt) {
  if (!isTransitioning()) return;
  if (unscaledDt > 0.0f && std::isfinite(unscaledDt)) elapsed_ += unscaledDt;
  // The early return above guarantees a positive duration here, and a long frame that overshoots
  // lands exactly on the target.
  blend(elapsed_ >= duration_ ? 1.0f : elapsed_ / duration_);
}

// Attenuation moves linearly in dB and the cutoff linearly in octaves. Halfway from 22000 Hz to
// 700 Hz the cutoff is about 3924 Hz, where a plain average would give 11350. At the end the
// target is copied, so rounding cannot leave the cutoff just under the value that turns the filter
// off.
void AudioMixer::blend(float t) {
  for (size_t g = 0; g < kMixerGroupCount; ++g) {
    current_.attenuationDb[g] = from_.attenuationDb[g] + (to_.attenuationDb[g] - from_.attenuationDb[g]) * t;
    // Cutoffs blend evenly in pitch, the way a filter sweep is heard.
    float a = std::log2(std::max(from_.lowPassHz[g], 1.0f));
    float b = std::log2(std::max(to_.lowPassHz[g], 1.0f));
    current_.lowPassHz[g] = t >= 1.0f || a == b ? to_.lowPassHz[g] : std::exp2(a + (b - a) * t);
  }
}

float AudioMixer::groupGain(MixerGroup group) const {
  auto gainOf = [this](size_t g) { return dbToLinear(levelDb_[g]) * dbToLinear(current_.attenuationDb[g]); };
  size_t g = static_cast<size_t>(group);
  float gain = gainOf(g);
  // Master is skipped for itself, or its level would count twice. With music at -10 dB in the
  // snapshot and masterLevel at -20, the gain is 0.316 x 0.1, about 0.032.
  if (group != MixerGroup::Master) gain *= gainOf(static_cast<size_t>(MixerGroup::Master));
  return gain;
}

float AudioMixer::groupLowPassHz(MixerGroup group) const {
  return std::min(current_.lowPassHz[static_cast<size_t>(group)],
                  current_.lowPassHz[static_cast<size_t>(MixerGroup::Master)]);
}

}  // namespace tw
