/*
 * Tests the sample generators by measuring their output, with RMS for loudness, zero crossings for
 * frequency and the step across the loop point for clicks. The synth functions work on plain
 * sample buffers, most of them in place; the recipes turn such material into named clips, which
 * are held to limits on length, peak and silence at the ends. The last test covers how a clip
 * cleans the samples and rate it is given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "engine/audio/SoundRecipes.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

using namespace tw;
using namespace tw::synth;

namespace {

// Skips the first `from` samples so a filter's settling can be left out; returns 0 when nothing
// remains. The sum is kept in double so that long buffers don't lose small squares.
float rms(const Samples& s, size_t from = 0) {
  double sum = 0;
  for (size_t i = from; i < s.size(); ++i) sum += double(s[i]) * s[i];
  return s.size() > from ? float(std::sqrt(sum / double(s.size() - from))) : 0.0f;
}

int risingZeroCrossings(const Samples& s) {
  int n = 0;
  // Counts steps from below zero to zero or above. A tone that begins at 0 has no sample before
  // it, so its first cycle goes uncounted; hence the tolerance of 1 in the frequency checks.
  for (size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n;
}

// A click is a jump across the loop point much larger than the steps either side of it.
bool joinsSmoothly(const Samples& s) {
  if (s.size() < 4) return false;
  const size_t n = s.size();
  const float across = std::fabs(s[0] - s[n - 1]);
  // The largest of the two steps on each side of the join.
  const float around = std::max({std::fabs(s[1] - s[0]), std::fabs(s[n - 1] - s[n - 2]), std::fabs(s[2] - s[1]),
                                 std::fabs(s[n - 2] - s[n - 3])});
  // The small constant keeps nearly flat material from failing over tiny differences.
  return across <= 2.0f * around + 1e-3f;
}

TEST(Synth, OscillatorsRunAtTheirFrequency) {
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
    Samples s = tone(w, 441.0f, 1.0f, 44100);
    ASSERT_EQ(s.size(), 44100u);
    EXPECT_NEAR(risingZeroCrossings(s), 441, 1) << int(w);
    EXPECT_LE(peak(s), 1.1f) << int(w);  // polyBLEP may overshoot a hair, never wildly
    // At full scale a sine has an RMS of 0.707, a triangle or saw 0.577 and a square 1, so 0.5
    // lets them all through but catches a weak one.
    EXPECT_GT(rms(s), 0.5f) << int(w);
  }
  EXPECT_EQ(tone(Wave::Sine, 440, 0.1f, 44100)[0], 0.0f);
  EXPECT_EQ(tone(Wave::Triangle, 440, 0.1f, 44100)[0], 0.0f);
  // A sweep counts the cycles between its ends: 200 -> 800 Hz over 1 s, evenly in pitch,
  // averages (800 - 200) / ln 4 = 432.8 Hz.
  EXPECT_NEAR(risingZeroCrossings(sweep(Wave::Sine, 200, 800, 1.0f, 44100)), 433, 2);
}

TEST(Synth, FiltersPassTheirBandAndStopTheOther) {
  const int r = 44100;
  struct Case {
    const char* name;
    void (*filter)(Samples&, float, int);
    float hz;
    bool passed;
  };
  // Captureless lambdas convert to the plain function pointer that Case holds.
  auto lp = [](Samples& s, float c, int rate) { lowPass(s, c, rate); };
  auto hp = [](Samples& s, float c, int rate) { highPass(s, c, rate); };
  for (Case c : {Case{"one-pole low", onePoleLowPass, 100, true}, Case{"one-pole low", onePoleLowPass, 10000, false},
                 Case{"one-pole high", onePoleHighPass, 100, false}, Case{"one-pole high", onePoleHighPass, 10000, true},
                 Case{"low", lp, 100, true}, Case{"low", lp, 10000, false}, Case{"high", hp, 100, false},
                 Case{"high", hp, 10000, true}}) {
    Samples s = tone(Wave::Sine, c.hz, 0.5f, r);
    const float before = rms(s);
    c.filter(s, 1000.0f, r);
    // r / 10 is 4410 samples, the first 0.1 s of the 0.5 s tone.
    const float ratio = rms(s, r / 10) / before;  // past the filter's settling
    // The tones lie a factor of ten either side of the 1000 Hz cutoff. A one-pole filter falls by
    // 20 dB per decade, leaving about 0.1, so its limit is 0.15; the others are steeper and held
    // to 0.02.
    if (c.passed)
      EXPECT_GT(ratio, 0.9f) << c.name << " at " << c.hz;
    else
      EXPECT_LT(ratio, c.filter == onePoleLowPass || c.filter == onePoleHighPass ? 0.15f : 0.02f)
          << c.name << " at " << c.hz;
  }
  Samples b = tone(Wave::Sine, 10000, 0.5f, r);
  bandPass(b, 1000, r, 2.0f);
  EXPECT_LT(rms(b, r / 10), 0.05f);
}

TEST(Synth, EnvelopesStartAndEndSilent) {
  Samples s = tone(Wave::Square, 220, 0.5f, 22050);
  envelope(s, {0.01f, 0.05f, 0.5f, 0.1f}, 22050);
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_EQ(s.back(), 0.0f);
  // 0.2 s is exactly 44 cycles of 220 Hz, which is an edge of the square. A cycle is about 100
  // samples, so 25 more land in the middle of a flat half.
  EXPECT_NEAR(std::fabs(s[frameCount(0.2f, 22050) + 25]), 0.5f, 0.05f);  // sustain, between edges

  // A buffer of ones turns into the decay curve itself.
  Samples d(22050, 1.0f);
  strike(d, 0.5f, 22050);
  EXPECT_NEAR(d[frameCount(0.5f, 22050)], 0.001f, 1e-4f);  // -60 dB at the given time
}

TEST(Synth, MixingGrowsWrapsAndNormalises) {
  Samples a(4, 1.0f);
  mix(a, Samples{1, 1, 1}, 0.5f, 3);
  // Added at offset 3 with gain 0.5: the last old sample becomes 1.5 and two new ones are
  // appended.
  EXPECT_EQ(a, (Samples{1, 1, 1, 1.5f, 0.5f, 0.5f}));
  Samples loop(4, 0.0f);
  mixWrapped(loop, Samples{1, 2, 3}, 1.0f, 3);
  // The same offset in a loop of 4 keeps the length: 1 lands on index 3, then 2 and 3 wrap to
  // indexes 0 and 1.
  EXPECT_EQ(loop, (Samples{2, 3, 0, 1}));
  normalize(a, 0.9f);
  EXPECT_FLOAT_EQ(peak(a), 0.9f);
  Samples quiet(10, 0.0f);
  // Silence has no peak to scale by and must stay at 0.
  normalize(quiet);
  EXPECT_EQ(peak(quiet), 0.0f);
}

TEST(Synth, CrossfadeMakesAnyMaterialLoop) {
  // 1000.25 cycles of a sine end at its crest and jump back to 0; after the crossfade they flow.
  Samples s = tone(Wave::Sine, 1000.25f, 1.1f, 22050);
  // One second of loop plus the 1100 samples that the crossfade folds in and removes, leaving
  // 22050.
  s.resize(22050 + 1100);
  EXPECT_FALSE(joinsSmoothly(Samples(s.begin(), s.begin() + 22050)));
  crossfadeLoop(s, 1100);
  EXPECT_EQ(s.size(), 22050u);
  EXPECT_TRUE(joinsSmoothly(s));
  Samples n = noise(1.1f, 22050, 7);
  // Raw noise jumps between any two samples, so the join test would say little; filtering makes
  // its steps small.
  lowPass(n, 500, 22050);
  crossfadeLoop(n, frameCount(0.1f, 22050));
  EXPECT_TRUE(joinsSmoothly(n));
}

TEST(Recipes, EveryRecipeIsDeterministicSmallAndSound) {
  struct Expect {
    float minSeconds, maxSeconds;
  };
  std::set<std::string> names;
  // Walks the enum by number, so the sounds must run from 0 to Count without gaps.
  for (int i = 0; i < int(Sound::Count); ++i) {
    const Sound sound = Sound(i);
    const std::string name(soundName(sound));
    auto a = make(sound);
    auto b = make(sound);
    ASSERT_TRUE(a && b) << name;
    EXPECT_EQ(a->samples(), b->samples()) << name << " differs between two makes";
    EXPECT_EQ(a->name(), name);
    EXPECT_TRUE(names.insert(name).second) << name;
    const bool isLoop = sound == Sound::MusicLoop || sound == Sound::EngineHum;
    EXPECT_EQ(a->sampleRate(), isLoop ? kLoopRate : kEffectRate) << name;
    const Expect e = sound == Sound::MusicLoop ? Expect{8.0f, 8.0f}
                     : isLoop                  ? Expect{0.5f, 2.0f}
                     : sound == Sound::UiClick ? Expect{0.01f, 0.1f}
                                               : Expect{0.05f, 2.0f};
    EXPECT_GE(a->length(), e.minSeconds) << name;
    EXPECT_LE(a->length(), e.maxSeconds) << name;
    const float p = peak(a->samples());
    EXPECT_GT(p, 0.5f) << name << " is nearly silent";
    EXPECT_LE(p, 0.9f + 1e-6f) << name;
    if (!isLoop) {
      // One-shots begin and end at rest, so they never click on or off.
      EXPECT_LT(std::fabs(a->samples().front()), 0.02f) << name;
      EXPECT_LT(std::fabs(a->samples().back()), 0.02f) << name;
    }
  }
  // Here the pointers are compared: shared() hands out the same clip each time.
  EXPECT_EQ(shared(Sound::UiClick), shared(Sound::UiClick));
  EXPECT_EQ(soundName(Sound::Count), "unknown");
  // Count is no sound, so it gets a placeholder name and no clip.
  EXPECT_EQ(make(Sound::Count), nullptr);
}

TEST(Recipes, LoopsJoinWithoutAClick) {
  auto music = musicLoop();
  // 16 beats of 0.5 s are 8 s.
  EXPECT_EQ(music->frames(), size_t(8 * kLoopRate));  // four bars at 120 bpm
  EXPECT_TRUE(joinsSmoothly(music->samples()));
  for (float hz : {40.0f, 55.0f, 90.0f}) EXPECT_TRUE(joinsSmoothly(engineHum(hz)->samples())) << hz;
  // Left and right are different sounds.
  EXPECT_NE(laneSwooshLeft()->samples(), laneSwooshRight()->samples());
}

TEST(Clips, BadSamplesAndRatesAreMadeSafe) {
  LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto c = AudioClip::fromSamples("odd", {nan, 2.0f, -3.0f, 0.5f, std::numeric_limits<float>::infinity()}, 0);
  // Finite values are clamped to -1..1, while NaN and infinity become 0, so a broken sample turns
  // silent instead of loud.
  EXPECT_EQ(c->samples(), (std::vector<float>{0, 1, -1, 0.5f, 0}));
  EXPECT_EQ(c->sampleRate(), 44100);
  EXPECT_TRUE(log.contains("Audio: clip odd has sample rate 0, using 44100"));
  auto d = AudioClip::fromSamples("d", std::vector<float>(11025), 22050);
  EXPECT_FLOAT_EQ(d->length(), 0.5f);
  EXPECT_NE(c->id(), d->id());
}

}  // namespace
