/*
 * Keeps one main voice for the clip and a list of one-shot voices, and mirrors the source's fields
 * to them. The source registers in awake; from then on the system's frame update calls syncVoices,
 * which drops ended voices and pushes changed parameters to the rest. Each voice remembers what
 * the backend was last told, so an unchanged frame sends nothing. Disabling, destroying and
 * stopping all go through stopAll, which can be called repeatedly.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tw {

AudioSource::~AudioSource() {
  stopAll();
  // The system holds raw pointers, so the source must leave its list before the memory goes.
  AudioSystem::unregisterSource(this);
}

void AudioSource::awake() {
  AudioSystem::registerSource(this);
  if (Engine* e = Engine::current()) AudioSystem::attach(*e);
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stopAll(); }

void AudioSource::onDestroy() { stopAll(); }

void AudioSource::onApplicationPause(bool paused) { AudioSystem::setOutputPaused(paused); }

MixerGroup AudioSource::mixerGroup() const {
  if (auto g = AudioMixer::groupNamed(group)) return *g;
  // This runs for every parameter computation, so a bad name is logged once until a different bad
  // name appears.
  if (warnedGroup_ != group) {
    warnedGroup_ = group;
    Log::warning("AudioSource ", gameObject().name(), ": no mixer group ", group, ", playing through Master");
  }
  return MixerGroup::Master;
}

VoiceParams AudioSource::paramsFor(float volumeScale) const {
  const MixerGroup g = mixerGroup();
  const AudioMixer& mixer = AudioMixer::instance();
  VoiceParams p;
  float v = std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
  float s = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  // The cap is a gain of 10: volume 4 through a group gain of 5 would be 20 and is sent as 10.
  p.gain = std::min(v * s * mixer.groupGain(g), AudioMixer::dbToLinear(AudioMixer::kMaxDb));
  p.pitch = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 1.0f;
  p.loop = loop;
  p.lowPassHz = mixer.groupLowPassHz(g);
  return p;
}

void AudioSource::play() {
  AudioBackend& backend = AudioSystem::backend();
  if (main_.id != kNoVoice) backend.stop(main_.id);
  // Cleared before the early return, so a source without a clip does not keep the id of the voice
  // just stopped.
  main_ = {};
  if (!clip || !isActiveAndEnabled()) return;
  main_.sent = paramsFor(1.0f);
  main_.id = backend.play(clip, main_.sent);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  Voice v;
  v.volumeScale = volumeScale;
  v.sent = paramsFor(volumeScale);
  // Matches what push sends for one-shots; a looping source would otherwise make this sound
  // repeat.
  v.sent.loop = false;
  v.id = AudioSystem::backend().play(oneShot, v.sent);
  if (v.id != kNoVoice) oneShots_.push_back(v);
}

void AudioSource::stopAll() {
  // Returning early also avoids asking for the backend, which would create a null one if none
  // exists, for instance after shutdown.
  if (main_.id == kNoVoice && oneShots_.empty()) return;
  AudioBackend& backend = AudioSystem::backend();
  if (main_.id != kNoVoice) backend.stop(main_.id);
  for (const Voice& v : oneShots_) backend.stop(v.id);
  main_ = {};
  oneShots_.clear();
}

void AudioSource::stop() { stopAll(); }

void AudioSource::pause() {
  AudioBackend& backend = AudioSystem::backend();
  if (main_.id != kNoVoice) backend.setPaused(main_.id, true);
  for (const Voice& v : oneShots_) backend.setPaused(v.id, true);
}

void AudioSource::unPause() {
  AudioBackend& backend = AudioSystem::backend();
  if (main_.id != kNoVoice) backend.setPaused(main_.id, false);
  for (const Voice& v : oneShots_) backend.setPaused(v.id, false);
}

bool AudioSource::isPlaying() const {
  const AudioBackend& backend = AudioSystem::backend();
  if (main_.id != kNoVoice && backend.state(main_.id) == VoiceState::Playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const Voice& v) { return backend.state(v.id) == VoiceState::Playing; });
}

bool AudioSource::isPaused() const {
  // Looks at the main voice alone, so a source with only paused one-shots reads as not paused.
  return main_.id != kNoVoice && AudioSystem::backend().state(main_.id) == VoiceState::Paused;
}

float AudioSource::time() const {
  if (main_.id == kNoVoice) return 0.0f;
  auto info = AudioSystem::backend().inspect(main_.id);
  return info ? info->position : 0.0f;
}

void AudioSource::setPitch(float value) {
  pitch = value;
  if (main_.id != kNoVoice) push(main_);
  for (Voice& v : oneShots_) push(v);
}

void AudioSource::push(Voice& v) {
  VoiceParams p = paramsFor(v.volumeScale);
  // One-shots are told apart by address, so v must be main_ itself or an element of oneShots_, not
  // a copy.
  if (&v != &main_) p.loop = false;
  if (p == v.sent) return;
  AudioSystem::backend().setParams(v.id, p);
  v.sent = p;
}

void AudioSource::syncVoices() {
  const AudioBackend& backend = AudioSystem::backend();
  if (main_.id != kNoVoice) {
    // Paused voices are not Stopped, so they are kept and still receive changes.
    if (backend.state(main_.id) == VoiceState::Stopped)
      main_ = {};
    else
      push(main_);
  }
  std::erase_if(oneShots_, [&](const Voice& v) { return backend.state(v.id) == VoiceState::Stopped; });
  for (Voice& v : oneShots_) push(v);
}

// Does not stop anything: the ids belong to a backend about to be destroyed and would mean nothing
// to the next one.
void AudioSource::forgetVoices() {
  main_ = {};
  oneShots_.clear();
}

}  // namespace tw
