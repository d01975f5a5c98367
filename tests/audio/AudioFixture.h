#pragma once
// An engine stepping 60 frames a second with the null backend installed, so tests can read
// back what each voice was told.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tw::test {

inline std::shared_ptr<AudioClip> constantClip(float seconds, int rate = 8000, float value = 0.5f) {
  return AudioClip::fromSamples("test", std::vector<float>(static_cast<size_t>(seconds * rate), value), rate);
}

class AudioFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override {
    AudioMixer::instance().reset();
    auto backend = std::make_unique<NullAudioBackend>();
    null = backend.get();
    AudioSystem::initWithBackend(std::move(backend));
    AudioSystem::attach(engine);
  }
  void TearDown() override {
    AudioSystem::shutdown();
    AudioMixer::instance().reset();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.frame(kStep);
  }
  AudioSource& addSource(const char* name, std::shared_ptr<AudioClip> clip, const char* group = "SFX") {
    Engine::BuildScope scope;
    AudioSource& s = GameObject::create(name)->addComponent<AudioSource>();
    s.clip = std::move(clip);
    s.group = group;
    return s;
  }
  // What the backend holds for the source's clip voice.
  VoiceParams sent(const AudioSource& s) const {
    auto info = null->inspect(s.voiceId());
    if (!info) ADD_FAILURE() << "the source has no voice";
    return info ? info->params : VoiceParams{};
  }

  Engine engine;
  NullAudioBackend* null = nullptr;
};

}  // namespace tw::test
