#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tw {

namespace {

struct State {
  std::unique_ptr<AudioBackend> backend;
  bool initialized = false;
  bool outputPaused = false;
  std::vector<AudioSource*> sources;
};

// Never destroyed: clips held by static caches release themselves at exit in any order.
State& state() {
  static State* s = new State();
  return *s;
}

// Lives in the persistent scene, which lasts as long as its engine, so the frame update
// needs no hook to unregister and cannot outlive the engine.
class AudioFrameSystem : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;
  void onPhase(FramePhase phase) override {
    if (phase == FramePhase::LateUpdate) AudioSystem::update(Time::unscaledDeltaTime());
  }
};

void dropBackend() {
  State& s = state();
  for (AudioSource* src : s.sources) src->forgetVoices();
  s.backend.reset();
  s.initialized = false;
}

}  // namespace

bool AudioSystem::init(bool headless) {
  Options o;
  o.headless = headless;
  return init(o);
}

bool AudioSystem::init(const Options& options) {
  dropBackend();
  State& s = state();
  if (!options.headless) {
    auto al = std::make_unique<OpenALBackend>(options.deviceName, options.maxVoices);
    if (al->isOpen()) {
      Log::info("Audio: ", al->deviceName(), al->hasEfx() ? " with EFX" : " without EFX (no low-pass)");
      s.backend = std::move(al);
    } else {
      Log::warning("Audio: no output device, sound is off");
    }
  }
  if (!s.backend) s.backend = std::make_unique<NullAudioBackend>();
  s.initialized = true;
  if (s.outputPaused) s.backend->setOutputPaused(true);
  return s.backend->hasOutput();
}

void AudioSystem::initWithBackend(std::unique_ptr<AudioBackend> backend) {
  dropBackend();
  State& s = state();
  s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  s.initialized = true;
}

void AudioSystem::shutdown() { dropBackend(); }

bool AudioSystem::isInitialized() { return state().initialized; }

bool AudioSystem::hasOutput() { return state().backend && state().backend->hasOutput(); }

AudioBackend& AudioSystem::backend() {
  State& s = state();
  if (!s.backend) s.backend = std::make_unique<NullAudioBackend>();
  return *s.backend;
}

void AudioSystem::attach(Engine& engine) { engine.persistentScene().system<AudioFrameSystem>(); }

void AudioSystem::update(float unscaledDt) {
  State& s = state();
  AudioMixer::instance().update(unscaledDt);
  // Index loop: a source's sync never adds or removes sources, but stay safe if it ever does.
  for (size_t i = 0; i < s.sources.size(); ++i) s.sources[i]->syncVoices();
  backend().update(unscaledDt);
}

void AudioSystem::setOutputPaused(bool paused) {
  State& s = state();
  if (s.outputPaused == paused) return;
  s.outputPaused = paused;
  backend().setOutputPaused(paused);
}

void AudioSystem::registerSource(AudioSource* source) {
  auto& v = state().sources;
  if (std::find(v.begin(), v.end(), source) == v.end()) v.push_back(source);
}

void AudioSystem::unregisterSource(AudioSource* source) { std::erase(state().sources, source); }

void AudioSystem::releaseClip(uint64_t clipId) {
  // No backend (being torn down, or never made): nothing was uploaded that it could free.
  if (AudioBackend* b = state().backend.get()) b->releaseClip(clipId);
}

}  // namespace tw
