/*
 * Plays clips through OpenAL sources that are created on demand up to a limit and then reused.
 * play takes a slot from freeSlot and a buffer from bufferFor, sends every parameter through apply
 * and starts the source; the other calls find the slot again by the voice id it returned. A slot
 * is free when its voice is kNoVoice, and release puts it back in that state. update has to run
 * regularly, because it is what hands back the sources of sounds that ended by themselves.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace tw {

namespace {

// OpenAL Soft's low-pass is a shelf whose gain is set at this reference frequency.
constexpr float kEfxReferenceHz = 5000.0f;

// The gain at 5 kHz of a first-order low-pass at `cutoffHz`: how EFX is told a cutoff.
float gainHfFor(float cutoffHz) {
  // The negated test catches NaN as well as zero and below, and all of them ask for no treble at
  // all. At 5000 Hz the ratio is 1 and the gain 0.707; at 500 Hz the ratio is 10 and the gain
  // about 0.1.
  if (!(cutoffHz > 0.0f)) return 0.0f;
  float ratio = kEfxReferenceHz / cutoffHz;
  return std::clamp(1.0f / std::sqrt(1.0f + ratio * ratio), AL_LOWPASS_MIN_GAINHF, AL_LOWPASS_MAX_GAINHF);
}

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

std::vector<int16_t> toPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

}  // namespace

// A failure to open the device or make its context current closes what was opened and leaves
// context_ null, the state that isOpen, play and the destructor test.
OpenALBackend::OpenALBackend(const std::string& deviceName, int maxVoices)
    : maxVoices_(static_cast<size_t>(std::clamp(maxVoices, 1, 255))) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) return;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return;
  }
  device_ = device;
  context_ = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  deviceName_ = name ? name : "";
  loadEfx();
  if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
    pauseDevice_ = reinterpret_cast<void (*)(void*)>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    resumeDevice_ = reinterpret_cast<void (*)(void*)>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
  }
  slots_.reserve(maxVoices_);
  // Clears any error left by the setup calls, so the first checkError does not blame its own step
  // for it.
  alGetError();
}

OpenALBackend::~OpenALBackend() {
  if (!context_) return;
  alcMakeContextCurrent(ctx(context_));
  // Sources go before the buffers, because OpenAL will not delete a buffer that is still attached
  // to a source.
  for (Slot& s : slots_) {
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    alDeleteSources(1, &s.source);
    if (s.filter && efx_.deleteFilters) efx_.deleteFilters(1, &s.filter);
  }
  for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx(context_));
  alcCloseDevice(dev(device_));
}

void OpenALBackend::loadEfx() {
  if (!alcIsExtensionPresent(dev(device_), "ALC_EXT_EFX")) return;
  Efx e;
  e.genFilters = reinterpret_cast<decltype(e.genFilters)>(alGetProcAddress("alGenFilters"));
  e.deleteFilters = reinterpret_cast<decltype(e.deleteFilters)>(alGetProcAddress("alDeleteFilters"));
  e.filteri = reinterpret_cast<decltype(e.filteri)>(alGetProcAddress("alFilteri"));
  e.filterf = reinterpret_cast<decltype(e.filterf)>(alGetProcAddress("alFilterf"));
  // All four functions or none, so a test of genFilters alone is enough elsewhere.
  if (e.genFilters && e.deleteFilters && e.filteri && e.filterf) efx_ = e;
}

// alGetError also clears the error it returns, so a failure is reported once and not again by the
// next check. Only the first one is logged, which keeps a repeating error from filling the log.
bool OpenALBackend::checkError(const char* what) {
  ALenum err = alGetError();
  if (err == AL_NO_ERROR) return true;
  if (!warnedError_) {
    warnedError_ = true;
    Log::warning("Audio: OpenAL error ", static_cast<int>(err), " in ", what);
  }
  return false;
}

OpenALBackend::Slot* OpenALBackend::find(VoiceId voice) {
  if (voice == kNoVoice) return nullptr;
  for (Slot& s : slots_)
    if (s.voice == voice) return &s;
  return nullptr;
}

const OpenALBackend::Slot* OpenALBackend::find(VoiceId voice) const {
  return const_cast<OpenALBackend*>(this)->find(voice);
}

// Tries an idle slot, then a new source, then an occupied slot, and returns null when every slot
// holds a loop. The slot comes back with its voice still kNoVoice; play is what claims it.
OpenALBackend::Slot* OpenALBackend::freeSlot() {
  for (Slot& s : slots_)
    if (s.voice == kNoVoice) return &s;
  if (slots_.size() < maxVoices_) {
    Slot s;
    alGenSources(1, &s.source);
    if (checkError("alGenSources")) {
      // Plain 2D playback: no distance, no position.
      alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
      alSourcef(s.source, AL_ROLLOFF_FACTOR, 0.0f);
      alSourcef(s.source, AL_MAX_GAIN, AudioMixer::dbToLinear(AudioMixer::kMaxDb));
      if (efx_.genFilters) {
        efx_.genFilters(1, &s.filter);
        efx_.filteri(s.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        if (!checkError("alGenFilters")) s.filter = 0;
      }
      slots_.push_back(s);
      return &slots_.back();
    }
    maxVoices_ = slots_.size();  // the device has no more sources to give
  }
  // All busy: the oldest sound that ends by itself gives way; loops (music, engines) never do.
  Slot* oldest = nullptr;
  for (Slot& s : slots_)
    if (!s.params.loop && (!oldest || s.startedAt < oldest->startedAt)) oldest = &s;
  if (oldest) release(*oldest);
  return oldest;
}

// Uploads a clip the first time and finds it by id after that. A failure returns 0 and stores
// nothing, so the next play of the clip tries again.
unsigned OpenALBackend::bufferFor(const AudioClip& clip) {
  if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (!checkError("alGenBuffers")) return 0;
  std::vector<int16_t> pcm = toPcm16(clip.samples());
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               clip.sampleRate());
  if (!checkError("alBufferData")) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(clip.id(), buffer);
  return buffer;
}

VoiceId OpenALBackend::play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
  if (!context_ || !clip || clip->frames() == 0) return kNoVoice;
  Slot* slot = freeSlot();
  if (!slot) {
    if (!warnedBusy_) {
      warnedBusy_ = true;
      Log::warning("Audio: all ", maxVoices_, " voices are looping, a sound was dropped");
    }
    return kNoVoice;
  }
  unsigned buffer = bufferFor(*clip);
  // The slot still has kNoVoice here, so giving up leaves it free for the next play.
  if (!buffer) return kNoVoice;
  alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
  slot->voice = nextVoice_++;
  if (nextVoice_ == kNoVoice) nextVoice_ = 1;
  slot->clip = clip;
  slot->paused = false;
  slot->heldForBackground = false;
  slot->startedAt = ++playCount_;
  apply(*slot, params, true);  // the source still holds whatever its last voice left
  // Without a device-wide pause a new voice would sound in the background, so it is only marked,
  // and setOutputPaused starts it later.
  if (outputPaused_ && !pauseDevice_) {
    slot->heldForBackground = true;
  } else {
    alSourcePlay(slot->source);
  }
  checkError("alSourcePlay");
  return slot->voice;
}

void OpenALBackend::apply(Slot& slot, const VoiceParams& p, bool all) {
  const VoiceParams& was = slot.params;
  if (all || p.gain != was.gain) alSourcef(slot.source, AL_GAIN, std::max(p.gain, 0.0f));
  // OpenAL refuses a pitch of 0 or less; a near-stop is the closest honest answer.
  if (all || p.pitch != was.pitch) alSourcef(slot.source, AL_PITCH, std::isfinite(p.pitch) ? std::max(p.pitch, 0.01f) : 1.0f);
  if (all || p.loop != was.loop) alSourcei(slot.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  if ((all || p.lowPassHz != was.lowPassHz) && slot.filter) {
    if (p.lowPassHz >= MixerSnapshot::kNoLowPassHz) {
      alSourcei(slot.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    } else {
      // The source copies the filter's settings when attached, so attach again after a change.
      efx_.filterf(slot.filter, AL_LOWPASS_GAIN, 1.0f);
      efx_.filterf(slot.filter, AL_LOWPASS_GAINHF, gainHfFor(p.lowPassHz));
      alSourcei(slot.source, AL_DIRECT_FILTER, static_cast<ALint>(slot.filter));
    }
  }
  // Stored last, because the reference named was points at this same object and the comparisons
  // need the old values.
  slot.params = p;
}

// The buffer is detached before the clip is dropped: if that was the last reference and its end
// leads to releaseClip, the buffer can then be deleted.
void OpenALBackend::release(Slot& slot) {
  alSourceStop(slot.source);
  alSourcei(slot.source, AL_BUFFER, 0);
  slot.voice = kNoVoice;
  slot.clip.reset();
  slot.paused = slot.heldForBackground = false;
}

void OpenALBackend::stop(VoiceId voice) {
  if (Slot* s = find(voice)) release(*s);
}

void OpenALBackend::setPaused(VoiceId voice, bool paused) {
  Slot* s = find(voice);
  // A repeat is ignored because alSourcePlay on a source that is already playing starts it again
  // from the beginning.
  if (!s || s->paused == paused) return;
  s->paused = paused;
  if (paused) {
    alSourcePause(s->source);
  } else if (!(outputPaused_ && !pauseDevice_)) {
    alSourcePlay(s->source);
  } else {
    s->heldForBackground = true;
  }
}

void OpenALBackend::setParams(VoiceId voice, const VoiceParams& params) {
  if (Slot* s = find(voice)) apply(*s, params);
}

VoiceState OpenALBackend::state(VoiceId voice) const {
  const Slot* s = find(voice);
  if (!s) return VoiceState::Stopped;
  if (s->paused) return VoiceState::Paused;
  // A voice held before it ever played has a source in its initial state, which would read as
  // Stopped below and let update release it.
  if (s->heldForBackground) return VoiceState::Playing;
  ALint st = AL_STOPPED;
  alGetSourcei(s->source, AL_SOURCE_STATE, &st);
  return st == AL_PLAYING || st == AL_PAUSED ? VoiceState::Playing : VoiceState::Stopped;
}

std::optional<VoiceInfo> OpenALBackend::inspect(VoiceId voice) const {
  const Slot* s = find(voice);
  if (!s) return std::nullopt;
  VoiceInfo info;
  info.state = state(voice);
  info.clipId = s->clip ? s->clip->id() : 0;
  // What the device holds, not what was asked for.
  ALint looping = AL_FALSE;
  alGetSourcef(s->source, AL_GAIN, &info.params.gain);
  alGetSourcef(s->source, AL_PITCH, &info.params.pitch);
  alGetSourcei(s->source, AL_LOOPING, &looping);
  alGetSourcef(s->source, AL_SEC_OFFSET, &info.position);
  info.params.loop = looping == AL_TRUE;
  // The cutoff is not read back from the device: this is the last one applied, or no low-pass when
  // the source has no filter.
  info.params.lowPassHz = s->filter ? s->params.lowPassHz : MixerSnapshot::kNoLowPassHz;
  return info;
}

void OpenALBackend::update(float /*unscaledDt*/) {
  // Voices that ran to their end hand their source back.
  for (Slot& s : slots_)
    if (s.voice != kNoVoice && state(s.voice) == VoiceState::Stopped) release(s);
}

void OpenALBackend::setOutputPaused(bool paused) {
  if (!context_ || paused == outputPaused_) return;
  outputPaused_ = paused;
  // Pausing the device holds all sources at their place in one call, so this path leaves the
  // per-slot marks alone.
  if (pauseDevice_ && resumeDevice_) {
    reinterpret_cast<void (*)(ALCdevice*)>(paused ? pauseDevice_ : resumeDevice_)(dev(device_));
    return;
  }
  for (Slot& s : slots_) {
    if (s.voice == kNoVoice || s.paused) continue;
    if (paused) {
      alSourcePause(s.source);
      s.heldForBackground = true;
    } else if (s.heldForBackground) {
      alSourcePlay(s.source);
      s.heldForBackground = false;
    }
  }
}

void OpenALBackend::releaseClip(uint64_t clipId) {
  auto it = buffers_.find(clipId);
  if (it == buffers_.end()) return;
  // A playing voice holds its clip, so no source can still be using this buffer.
  alDeleteBuffers(1, &it->second);
  buffers_.erase(it);
}

}  // namespace tw
