/*
 * Checks both audio backends: the silent one, used when headless or when no device opens, and the
 * OpenAL one, run on a null driver so that no sound hardware is needed. The audio system and the
 * mixer are shared by the process, so SetUp resets the mixer and TearDown shuts the system down. A
 * test calls AudioSystem::init before it uses backend(), and the VoiceId from play() is then the
 * handle for reading, changing and stopping that voice.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioFixture.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Log.h"

using namespace tw;

namespace {

class BackendTest : public ::testing::Test {
 protected:
  // OpenAL Soft's null driver gives a real device that plays into nothing.
  void SetUp() override {
    // The final 0 keeps a driver already chosen in the environment. This has to happen before the
    // tests open a device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    AudioMixer::instance().reset();
  }
  void TearDown() override { AudioSystem::shutdown(); }
  static std::shared_ptr<AudioClip> clip(float seconds) { return test::constantClip(seconds, 22050, 0.25f); }
};

TEST_F(BackendTest, FallsBackToSilenceWhenNoDeviceOpens) {
  LogCapture log;
  AudioSystem::Options o;
  o.deviceName = "tarnwick-no-such-device";
  // False means there is no sound, not that the system is unusable: it counts as initialized and
  // runs on the null backend.
  EXPECT_FALSE(AudioSystem::init(o));
  EXPECT_TRUE(AudioSystem::isInitialized());
  EXPECT_EQ(AudioSystem::backend().name(), "null");
  EXPECT_EQ(log.texts(), std::vector<std::string>{"Audio: no output device, sound is off"});

  // The game carries on: sources still play, by the clock.
  Engine engine;
  AudioSystem::attach(engine);
  AudioSource& s = GameObject::create("s")->addComponent<AudioSource>();
  s.clip = clip(0.1f);
  s.play();
  EXPECT_TRUE(s.isPlaying());
  // Ten frames at 60 per second are about 0.167 s, longer than the 0.1 s clip, so it must have
  // ended.
  for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60.0f);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(BackendTest, HeadlessNeverOpensADeviceAndSaysNothing) {
  LogCapture log;
  EXPECT_FALSE(AudioSystem::init(true));
  EXPECT_EQ(AudioSystem::backend().name(), "null");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(BackendTest, OpenALVoicesTakeParametersWhilePlaying) {
  ASSERT_TRUE(AudioSystem::init(false)) << "OpenAL Soft's null driver should open";
  ASSERT_EQ(AudioSystem::backend().name(), "OpenAL");
  AudioBackend& al = AudioSystem::backend();
  auto c = clip(2);
  VoiceId v = al.play(c, VoiceParams{0.5f, 1.0f, true});
  ASSERT_NE(v, kNoVoice);
  EXPECT_EQ(al.state(v), VoiceState::Playing);

  // The new values replace the whole set, so loop goes from true to false along with gain and
  // pitch.
  al.setParams(v, VoiceParams{0.25f, 1.25f, false, 700.0f});
  auto info = al.inspect(v);
  ASSERT_TRUE(info);
  EXPECT_FLOAT_EQ(info->params.gain, 0.25f);
  EXPECT_FLOAT_EQ(info->params.pitch, 1.25f);
  EXPECT_FALSE(info->params.loop);
  EXPECT_EQ(info->clipId, c->id());
  // The low-pass filter needs OpenAL's EFX extension, so its value is checked only where the
  // device has it.
  if (static_cast<OpenALBackend&>(al).hasEfx()) {
    EXPECT_EQ(info->params.lowPassHz, 700.0f);
  }

  al.setPaused(v, true);
  EXPECT_EQ(al.state(v), VoiceState::Paused);
  al.setPaused(v, false);
  EXPECT_EQ(al.state(v), VoiceState::Playing);
  al.stop(v);
  EXPECT_EQ(al.state(v), VoiceState::Stopped);
  // A stopped voice can still be asked for its state, but there is nothing left to inspect.
  EXPECT_FALSE(al.inspect(v));

  // The next voice on that source starts clean, not with the last one's settings.
  VoiceId next = al.play(c, VoiceParams{});
  auto fresh = al.inspect(next);
  ASSERT_TRUE(fresh);
  EXPECT_FLOAT_EQ(fresh->params.gain, 1.0f);
  EXPECT_FLOAT_EQ(fresh->params.pitch, 1.0f);
  EXPECT_FALSE(fresh->params.loop);
  EXPECT_EQ(fresh->params.lowPassHz, MixerSnapshot::kNoLowPassHz);
}

TEST_F(BackendTest, OpenALPitchFromASourceReachesTheDevice) {
  ASSERT_TRUE(AudioSystem::init(false));
  Engine engine;
  AudioSystem::attach(engine);
  AudioSource& music = GameObject::create("music")->addComponent<AudioSource>();
  music.clip = clip(4);
  music.group = "Music";
  music.loop = true;
  music.play();
  // Pitch and mixer level both change after play(), so the next frame has to carry them to the
  // voice.
  music.pitch = 1.2f;
  AudioMixer::instance().setFloat("musicLevel", -6.0f);
  engine.frame(1.0f / 60.0f);
  auto info = AudioSystem::backend().inspect(music.voiceId());
  ASSERT_TRUE(info);
  EXPECT_FLOAT_EQ(info->params.pitch, 1.2f);
  // The group level is in decibels: -6 dB is a gain of 10^(-6/20), about 0.501187.
  EXPECT_NEAR(info->params.gain, 0.501187f, 1e-5f);
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(BackendTest, OpenALPoolStealsTheOldestOneShotButNeverALoop) {
  AudioSystem::Options o;
  o.maxVoices = 2;
  ASSERT_TRUE(AudioSystem::init(o));
  AudioBackend& al = AudioSystem::backend();
  auto c = clip(2);
  VoiceId loop = al.play(c, VoiceParams{1, 1, true});
  VoiceId first = al.play(c, VoiceParams{});
  // The pool of two is full with loop and first. The new voice takes the place of first, although
  // loop is older.
  VoiceId second = al.play(c, VoiceParams{});
  EXPECT_EQ(al.state(loop), VoiceState::Playing);
  EXPECT_EQ(al.state(first), VoiceState::Stopped);
  EXPECT_EQ(al.state(second), VoiceState::Playing);

  LogCapture log;
  // Frees a place for loop2, so both voices are looping. The next one-shot finds none to take over
  // and gets kNoVoice and a log line.
  al.stop(second);
  VoiceId loop2 = al.play(c, VoiceParams{1, 1, true});
  EXPECT_EQ(al.play(c, VoiceParams{}), kNoVoice);
  EXPECT_EQ(al.state(loop2), VoiceState::Playing);
  EXPECT_TRUE(log.containsSubstring("voices are looping"));
}

TEST_F(BackendTest, ClipsCanDieAfterPlayingOnOpenAL) {
  ASSERT_TRUE(AudioSystem::init(false));
  AudioBackend& al = AudioSystem::backend();
  // Declared outside the block so that the id is still known after the test's own pointer to the
  // clip has gone.
  VoiceId v;
  {
    auto c = clip(1);
    v = al.play(c, VoiceParams{});
  }
  // The voice holds the clip; stopping it lets the clip and its buffer go.
  EXPECT_EQ(al.state(v), VoiceState::Playing);
  al.stop(v);
  LogCapture log;
  auto again = clip(1);
  EXPECT_NE(al.play(again, VoiceParams{}), kNoVoice);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
