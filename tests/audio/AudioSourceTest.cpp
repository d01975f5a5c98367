/*
 * Plays sources in a stepped engine and reads back from the null backend what their voices were
 * told. A source's fields are plain values that reach its voice when a frame runs, so the usual
 * order is to set fields, play(), step() and then look at sent(). The later tests follow a voice's
 * life through pausing, disabling, destruction and shutdown, mostly by counting the voices the
 * backend still holds.
 */
#include <gtest/gtest.h>

#include <limits>

#include "AudioFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace tw;

namespace {

class SourceTest : public test::AudioFixture {};

TEST_F(SourceTest, MusicLevelReachesMusicSourcesOnly) {
  AudioSource& music = addSource("music", test::constantClip(5), "Music");
  AudioSource& sfx = addSource("sfx", test::constantClip(5), "SFX");
  music.volume = 0.5f;
  music.play();
  sfx.play();
  step();
  EXPECT_FLOAT_EQ(sent(music).gain, 0.5f);
  EXPECT_FLOAT_EQ(sent(sfx).gain, 1.0f);

  struct Case {
    const char* parameter;
    float dB, musicGain, sfxGain;
  };
  // Each row changes one level against volumes of 0.5 and 1. Master at -20 dB scales both: 0.5 *
  // 0.1 = 0.05 and 1 * 0.1 = 0.1.
  for (Case c : {Case{"musicLevel", -6, 0.5f * 0.501187f, 1}, Case{"musicLevel", -80, 0, 1},
                 Case{"sfxLevel", -20, 0.5f, 0.1f}, Case{"masterLevel", -20, 0.05f, 0.1f}}) {
    // Levels from the row before would otherwise multiply into this one.
    AudioMixer::instance().reset();
    AudioMixer::instance().setFloat(c.parameter, c.dB);
    step();
    EXPECT_NEAR(sent(music).gain, c.musicGain, 1e-5f) << c.parameter << " " << c.dB;
    EXPECT_NEAR(sent(sfx).gain, c.sfxGain, 1e-5f) << c.parameter << " " << c.dB;
  }
}

TEST_F(SourceTest, GainIsLevelTimesSnapshotTimesVolumeAndOnlyMusicIsMuffled) {
  AudioSource& music = addSource("music", test::constantClip(5), "Music");
  AudioSource& sfx = addSource("sfx", test::constantClip(5));
  music.volume = 0.8f;
  music.loop = true;
  music.play();
  sfx.play();
  AudioMixer::instance().setFloat("musicLevel", -6.0f);
  // A zero duration switches the snapshot at once, so a single frame shows its full effect.
  AudioMixer::instance().transitionToSnapshot("paused", 0.0f);
  step();
  // 0.8 * 0.501187 * 0.316228 is about 0.127; the last factor is the snapshot's -10 dB.
  EXPECT_NEAR(sent(music).gain, 0.8f * 0.501187f * 0.316228f, 1e-5f);
  EXPECT_EQ(sent(music).lowPassHz, 700.0f);
  EXPECT_TRUE(sent(music).loop);
  EXPECT_FLOAT_EQ(sent(sfx).gain, 1.0f);
  EXPECT_EQ(sent(sfx).lowPassHz, MixerSnapshot::kNoLowPassHz);
}

TEST_F(SourceTest, PitchSetDuringUpdateReachesTheBackendThatFrame) {
  struct SpeedFollower : Component {
    AudioSource* music = nullptr;
    float next = 1.0f;
    // Writes the field from inside the update pass. For the value to be heard in the same frame,
    // sources must send their parameters after components have updated.
    void update() override { music->pitch = next; }
  };
  AudioSource& music = addSource("music", test::constantClip(10), "Music");
  auto& follower = music.gameObject().addComponent<SpeedFollower>();
  follower.music = &music;
  music.play();
  step();
  EXPECT_EQ(sent(music).pitch, 1.0f);
  follower.next = 1.25f;
  step();
  EXPECT_EQ(sent(music).pitch, 1.25f);

  // The playhead follows the pitch: 0.5 s at 1.25 is 0.625 s of clip.
  const float before = music.time();
  step(30);
  EXPECT_NEAR(music.time() - before, 0.625f, 1e-3f);

  // setPitch is heard without waiting for the frame.
  music.setPitch(0.5f);
  // No step() comes between the call and this check.
  EXPECT_EQ(sent(music).pitch, 0.5f);
}

TEST_F(SourceTest, NonLoopingClipEndsAtItsLengthAndLoopsDoNot) {
  struct Case {
    float pitch;
    bool loop;
    int framesPlaying;  // frames after play() at which it still plays
  };
  // A 0.5 s clip lasts 30 frames at pitch 1, 15 at pitch 2.
  for (Case c : {Case{1, false, 29}, Case{2, false, 14}, Case{1, true, 600}}) {
    AudioSource& s = addSource("s", test::constantClip(0.5f));
    s.pitch = c.pitch;
    s.loop = c.loop;
    s.play();
    // The frame play() falls in adds no time, so 29 frames put the playhead at 28/60 s, and two
    // more bring it to 30/60, the clip's end. At pitch 2, 14 frames reach 26/60 and 16 reach
    // 30/60.
    step(c.framesPlaying);
    EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch << " loop " << c.loop;
    step(2);
    EXPECT_EQ(s.isPlaying(), c.loop) << "pitch " << c.pitch << " loop " << c.loop;
    s.stop();
  }
}

TEST_F(SourceTest, PlayRestartsAndPauseHoldsThePlace) {
  AudioSource& s = addSource("s", test::constantClip(2));
  s.play();
  step(30);  // the frame it starts in counts as its start
  EXPECT_NEAR(s.time(), 29 * kStep, 1e-4f);
  // play() on a source that is already playing goes back to the beginning.
  s.play();
  EXPECT_EQ(s.time(), 0.0f);
  step(30);

  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  const float held = s.time();
  step(60);
  EXPECT_EQ(s.time(), held);
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  step(30);
  // Resuming has no starting frame to discount: all 30 frames count, giving the full 0.5 s.
  EXPECT_NEAR(s.time(), held + 0.5f, 1e-3f);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(null->voiceCount(), 0u);
}

TEST_F(SourceTest, PlayOnAwakeFollowsEnableAndSourcesFallSilentWhenDisabledOrDestroyed) {
  AudioSource* s;
  {
    // Holds back awake until the scope closes, when the clip and playOnAwake are already set.
    Engine::BuildScope scope;
    s = &GameObject::create("hum")->addComponent<AudioSource>();
    s->clip = test::constantClip(1);
    s->loop = true;
    s->playOnAwake = true;
  }
  EXPECT_TRUE(s->isPlaying());
  s->gameObject().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(null->voiceCount(), 0u);
  s->play();  // a disabled source stays silent
  EXPECT_FALSE(s->isPlaying());
  s->gameObject().setActive(true);
  // playOnAwake acts on each enabling, not just the first.
  EXPECT_TRUE(s->isPlaying());

  s->playOneShot(test::constantClip(1), 0.5f);
  EXPECT_EQ(null->voiceCount(), 2u);
  GameObject::destroy(&s->gameObject());
  // Destruction waits for the end of a frame, so the voices go only after this step.
  step();
  EXPECT_EQ(null->voiceCount(), 0u);
}

TEST_F(SourceTest, OneShotsLayerOverTheClipAndStopWithIt) {
  AudioSource& s = addSource("s", test::constantClip(2));
  s.volume = 0.8f;
  s.playOneShot(test::constantClip(0.25f), 0.5f);
  s.playOneShot(test::constantClip(0.25f));
  EXPECT_TRUE(s.isPlaying());  // a one-shot alone counts as playing
  // voiceId() names the clip's voice; one-shots have voices of their own and leave it unset.
  EXPECT_EQ(s.voiceId(), kNoVoice);
  // 20 frames are 0.33 s, past the 0.25 s of both one-shots.
  step(20);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(null->voiceCount(), 0u);

  s.play();
  s.playOneShot(test::constantClip(1), 0.5f);
  step();
  EXPECT_EQ(null->voiceCount(), 2u);
  s.stop();
  EXPECT_EQ(null->voiceCount(), 0u);
}

TEST_F(SourceTest, OneShotGainUsesItsScale) {
  AudioSource& s = addSource("s", nullptr);
  s.volume = 0.8f;
  s.playOneShot(test::constantClip(1), 0.5f);
  step();
  // The source has no clip voice for sent() to look up, so the one-shot's voice is taken from the
  // backend's list.
  ASSERT_EQ(null->voiceIds().size(), 1u);
  EXPECT_FLOAT_EQ(null->inspect(null->voiceIds()[0])->params.gain, 0.4f);
}

TEST_F(SourceTest, OddFieldsPlaySafely) {
  LogCapture log;
  AudioSource& s = addSource("odd", test::constantClip(1), "Voices");
  s.volume = -3.0f;
  s.pitch = std::numeric_limits<float>::quiet_NaN();
  s.play();
  step(2);
  // A negative volume is sent as 0 and a NaN pitch as 1.
  EXPECT_EQ(sent(s).gain, 0.0f);
  EXPECT_EQ(sent(s).pitch, 1.0f);
  // Two frames ran, yet the unknown group is reported once rather than every frame.
  EXPECT_EQ(log.count("AudioSource odd: no mixer group Voices, playing through Master"), 1);

  AudioSource& empty = addSource("empty", nullptr);
  empty.play();
  EXPECT_FALSE(empty.isPlaying());
}

TEST_F(SourceTest, AppInTheBackgroundHoldsEverySound) {
  AudioSource& s = addSource("s", test::constantClip(2));
  s.play();
  step(11);
  const float at = s.time();
  engine.sendApplicationPause(true);
  // The engine still steps here; it is the pause that stops the playhead.
  step(60);
  EXPECT_EQ(s.time(), at);
  EXPECT_TRUE(s.isPlaying());  // held, not ended: it carries on when the app returns
  engine.sendApplicationPause(false);
  step(6);
  EXPECT_NEAR(s.time(), at + 0.1f, 1e-4f);
}

TEST_F(SourceTest, SourcesWorkWithoutInitAndLoseVoicesOnShutdown) {
  // Undoes the fixture's init, so the source below has to get by without one.
  AudioSystem::shutdown();
  AudioSource& s = addSource("s", test::constantClip(0.5f));
  s.play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(AudioSystem::backend().name(), "null");
  AudioSystem::shutdown();
  EXPECT_FALSE(s.isPlaying());
  // The source must drop its id too, since the voice it named went with the backend. TearDown
  // shuts down once more, so shutdown() has to bear being repeated.
  EXPECT_EQ(s.voiceId(), kNoVoice);
}

}  // namespace
