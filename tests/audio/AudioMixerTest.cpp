/*
 * Checks the mixer's decibel conversion, its named levels and its snapshot blends by calling the
 * AudioMixer singleton directly. A group's gain comes out of its own level, the Master level and
 * the current snapshot mix, so the tests set one of these and read the product. Blends advance
 * only as time is handed to update(), which the tests do by hand until the last one, where engine
 * frames do it. State outlives a test because the mixer is one shared object, hence the resets
 * around each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace tw;

namespace {

constexpr size_t kMusic = static_cast<size_t>(MixerGroup::Music);

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { mixer.reset(); }
  void TearDown() override { mixer.reset(); }
  AudioMixer& mixer = AudioMixer::instance();
};

TEST(Decibels, ConvertToLinearGain) {
  struct Case {
    float dB, gain, tolerance;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Gain is 10^(dB/20), so -6 gives 0.501187. The ends are cut: at -80 and below the gain is 0,
  // though -79.9 still gives 1.0116e-4, and 35 dB yields the same 10 as 20 dB. NaN counts as
  // silence.
  for (Case c : {Case{0, 1, 0}, Case{-6, 0.501187f, 1e-5f}, Case{-20, 0.1f, 1e-6f}, Case{-40, 0.01f, 1e-7f},
                 Case{-79.9f, 1.0116e-4f, 1e-7f}, Case{-80, 0, 0}, Case{-120, 0, 0}, Case{6, 1.995262f, 1e-5f},
                 Case{20, 10, 1e-5f}, Case{35, 10, 1e-5f}, Case{nan, 0, 0}}) {
    EXPECT_NEAR(AudioMixer::dbToLinear(c.dB), c.gain, c.tolerance) << c.dB << " dB";
  }
  EXPECT_EQ(AudioMixer::dbToLinear(-80.0f), 0.0f);  // exactly silent, not merely quiet
  EXPECT_FLOAT_EQ(AudioMixer::linearToDb(0.1f), -20.0f);
  // Zero and negative gains have no logarithm, so they map to the -80 dB floor.
  EXPECT_EQ(AudioMixer::linearToDb(0.0f), -80.0f);
  EXPECT_EQ(AudioMixer::linearToDb(-1.0f), -80.0f);
}

TEST_F(MixerTest, ExposedLevelsAreDecibelsPerGroup) {
  float dB = 1;
  for (const char* name : {"masterLevel", "musicLevel", "sfxLevel"}) {
    ASSERT_TRUE(mixer.getFloat(name, dB)) << name;
    EXPECT_EQ(dB, 0.0f) << name;
  }
  ASSERT_TRUE(mixer.setFloat("musicLevel", -40.0f));
  EXPECT_TRUE(mixer.getFloat("musicLevel", dB));
  EXPECT_EQ(dB, -40.0f);
  EXPECT_NEAR(mixer.groupGain(MixerGroup::Music), 0.01f, 1e-6f);
  EXPECT_EQ(mixer.groupGain(MixerGroup::SFX), 1.0f);

  // Out of range is clamped; Master scales both children.
  mixer.setFloat("sfxLevel", -500.0f);
  mixer.getFloat("sfxLevel", dB);
  EXPECT_EQ(dB, -80.0f);
  EXPECT_EQ(mixer.groupGain(MixerGroup::SFX), 0.0f);
  // Levels multiply as gains: -40 dB under a Master of -6 dB is 0.01 * 0.501187, about 0.005.
  mixer.setFloat("masterLevel", -6.0f);
  EXPECT_NEAR(mixer.groupGain(MixerGroup::Music), 0.01f * 0.501187f, 1e-6f);
}

TEST_F(MixerTest, RefusesUnknownNamesAndNonFiniteValues) {
  LogCapture log;
  mixer.setFloat("musicLevel", -12.0f);
  EXPECT_FALSE(mixer.setFloat("MusicLevel", 0.0f));
  EXPECT_FALSE(mixer.setFloat("musicLevel", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(mixer.setFloat("musicLevel", std::numeric_limits<float>::infinity()));
  float dB = 0;
  EXPECT_FALSE(mixer.getFloat("volume", dB));
  mixer.getFloat("musicLevel", dB);
  // The refused calls leave the last good level in place.
  EXPECT_EQ(dB, -12.0f);
  EXPECT_TRUE(log.contains("AudioMixer: no exposed parameter MusicLevel"));
  // Four calls were refused but three lines are expected, so at least one refusal is silent.
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(MixerTest, SnapshotBlendsOverTime) {
  const MixerSnapshot paused = [] {
    MixerSnapshot s;
    s.attenuationDb[kMusic] = -10.0f;
    s.lowPassHz[kMusic] = 700.0f;
    return s;
  }();
  mixer.addSnapshot("paused", paused);
  mixer.transitionToSnapshot("paused", 1.0f);
  EXPECT_EQ(mixer.snapshotName(), "paused");
  // Starting a blend changes the target name at once but not the mix, which waits for update().
  EXPECT_EQ(mixer.currentMix().attenuationDb[kMusic], 0.0f);

  mixer.update(0.5f);
  EXPECT_TRUE(mixer.isTransitioning());
  // Attenuation blends linearly in dB: half of the way from 0 to -10 is -5.
  EXPECT_NEAR(mixer.currentMix().attenuationDb[kMusic], -5.0f, 1e-4f);
  // Half-way in pitch: the geometric mean of the two cutoffs.
  EXPECT_NEAR(mixer.groupLowPassHz(MixerGroup::Music), std::sqrt(22000.0f * 700.0f), 1.0f);
  EXPECT_EQ(mixer.groupLowPassHz(MixerGroup::SFX), MixerSnapshot::kNoLowPassHz);

  // 0.5 + 0.6 s overshoots the 1 s blend; the mix must land exactly on the target, not run past
  // it.
  mixer.update(0.6f);
  EXPECT_FALSE(mixer.isTransitioning());
  EXPECT_EQ(mixer.currentMix().attenuationDb[kMusic], -10.0f);
  EXPECT_EQ(mixer.groupLowPassHz(MixerGroup::Music), 700.0f);
  EXPECT_NEAR(mixer.groupGain(MixerGroup::Music), 0.316228f, 1e-5f);
}

TEST_F(MixerTest, ReversingMidBlendStartsFromTheCurrentMix) {
  // "paused" is not added here, so this relies on the mixer having it after reset(), with music at
  // -10 dB.
  mixer.transitionToSnapshot("paused", 1.0f);
  mixer.update(0.5f);
  const float halfway = mixer.currentMix().attenuationDb[kMusic];
  mixer.transitionToSnapshot("normal", 1.0f);
  EXPECT_EQ(mixer.currentMix().attenuationDb[kMusic], halfway);
  mixer.update(0.5f);
  // From -5 dB, half of the way back to 0 is -2.5.
  EXPECT_NEAR(mixer.currentMix().attenuationDb[kMusic], halfway / 2, 1e-4f);
}

TEST_F(MixerTest, ZeroOrOddDurationsSwitchAtOnceAndUnknownSnapshotsAreIgnored) {
  for (float seconds : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    // Without this, the mix left by the previous duration would already be at -10 dB and hide a
    // failure.
    mixer.reset();
    mixer.transitionToSnapshot("paused", seconds);
    EXPECT_FALSE(mixer.isTransitioning()) << seconds;
    EXPECT_EQ(mixer.currentMix().attenuationDb[kMusic], -10.0f) << seconds;
  }
  LogCapture log;
  mixer.transitionToSnapshot("underwater", 0.5f);
  EXPECT_EQ(mixer.snapshotName(), "paused");
  EXPECT_EQ(mixer.currentMix().attenuationDb[kMusic], -10.0f);
  EXPECT_TRUE(log.contains("AudioMixer: no snapshot underwater"));
}

// The game pauses with time scale 0 and fades to "paused"; the blend must still run.
class MixerInEngine : public test::AudioFixture {};

TEST_F(MixerInEngine, BlendRunsInUnscaledTimeWhileTheClockStands) {
  Time::setTimeScale(0.0f);
  AudioMixer& mixer = AudioMixer::instance();
  mixer.transitionToSnapshot("paused", 0.5f);
  step(15);  // 0.25 s of real time, none of game time
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_NEAR(mixer.currentMix().attenuationDb[kMusic], -5.0f, 1e-3f);
  step(15);
  EXPECT_FALSE(mixer.isTransitioning());
  EXPECT_EQ(mixer.currentMix().attenuationDb[kMusic], -10.0f);
}

}  // namespace
