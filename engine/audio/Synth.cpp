/*
 * Builds sounds as plain float buffers: the sources allocate one whose length comes from
 * frameCount, and the envelopes, filters and mixers then change it in place. A buffer doesn't
 * carry its sample rate, so the caller must pass the same rate to each step that asks for one.
 * Filter state lives only within one call, so a sound filtered in pieces would restart from
 * silence at each piece.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Smooths a unit step at phase 0 over one sample on either side (band-limits square and saw).
double polyBlep(double t, double dt) {
  // The jump is centred on the wrap, so the correction runs from -1 at t = 0 up to 0 at t = dt.
  // With dt = 0 neither branch is taken, which also avoids dividing by zero.
  if (t < dt) {
    double x = t / dt;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - dt) {
    double x = (t - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double wrap01(double p) { return p - std::floor(p); }

// One sample of `wave` at `phase` (cycles) advancing `dt` cycles per sample. In double: the
// square's two edges must round alike, or a sample lands between a jump and its correction.
float oscillate(Wave wave, double phase, double dt) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * static_cast<float>(phase));  // float: plenty for a [0, 1) phase
    case Wave::Saw: {
      double t = wrap01(phase + 0.5);  // shifted so the ramp passes 0 at phase 0
      // The saw drops by 2 at the wrap, so the correction is subtracted: at t = 0 this gives -1 +
      // 1 = 0, halfway down the jump.
      return static_cast<float>(2.0 * t - 1.0 - polyBlep(t, dt));
    }
    case Wave::Square: {
      double t = wrap01(phase);
      double v = t < 0.5 ? 1.0 : -1.0;
      // The rising edge sits at t = 0 and the falling one at 0.5; shifting by half a cycle lets
      // the same correction serve the second edge with its sign reversed.
      return static_cast<float>(v + polyBlep(t, dt) - polyBlep(wrap01(t + 0.5), dt));
    }
    case Wave::Triangle:
      return static_cast<float>(1.0 - 4.0 * std::fabs(wrap01(phase + 0.25) - 0.5));
  }
  return 0.0f;
}

// The tan() in Svf::set runs off to infinity at half the sample rate, so cutoffs stop just short
// of it: 21609 Hz at 44100.
float clampCutoff(float hz, int rate) { return std::clamp(hz, 1.0f, 0.49f * static_cast<float>(rate)); }

// Topology-preserving state-variable filter (Zavalishin): unconditionally stable, so the
// cutoff may move every sample.
class Svf {
 public:
  void set(float cutoffHz, float q, int rate) {
    float g = std::tan(std::numbers::pi_v<float> * clampCutoff(cutoffHz, rate) / static_cast<float>(rate));
    k_ = 1.0f / std::max(q, 0.05f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  float process(float v0, FilterMode mode) {
    // ic1_ and ic2_ carry the filter's memory between samples; v1 and v2 must both be worked out
    // before either is overwritten.
    float v3 = v0 - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode) {
      case FilterMode::LowPass:
        return v2;
      case FilterMode::BandPass:
        return k_ * v1;  // unity gain at the centre, whatever the Q
      case FilterMode::HighPass:
        return v0 - k_ * v1 - v2;
    }
    return v2;
  }

 private:
  float k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

void runSvf(Samples& s, FilterMode mode, float hz, int rate, float q) {
  Svf f;
  f.set(hz, q, rate);
  for (float& x : s) x = f.process(x, mode);
}

}  // namespace

size_t frameCount(float seconds, int rate) {
  // Written as a negated test so that NaN also yields 0 frames.
  if (!(seconds > 0.0f) || rate <= 0) return 0;
  return static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

float noteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

Samples silence(float seconds, int rate) { return Samples(frameCount(seconds, rate), 0.0f); }

Samples tone(Wave wave, float hz, float seconds, int rate, float amplitude, float phase) {
  Samples s(frameCount(seconds, rate));
  const double dt = std::max(hz, 0.0f) / static_cast<double>(rate);
  // Phase from the sample index rather than by accumulation, so long tones do not drift.
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * oscillate(wave, wrap01(phase + static_cast<double>(i) * dt), dt);
  return s;
}

Samples sweep(Wave wave, float startHz, float endHz, float seconds, int rate, float amplitude) {
  Samples s(frameCount(seconds, rate));
  startHz = std::max(startHz, 1.0f);
  endHz = std::max(endHz, 1.0f);
  const float ratio = endHz / startHz;
  const float last = s.size() > 1 ? static_cast<float>(s.size() - 1) : 1.0f;
  // The glide is spread over size - 1 steps, so the last sample reaches endHz: 100 to 400 Hz in
  // three samples gives a factor of 2 and the frequencies 100, 200, 400.
  const double perSample = std::pow(static_cast<double>(ratio), 1.0 / last);
  double dt = static_cast<double>(startHz) / rate;
  double phase = 0.0;
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = amplitude * oscillate(wave, phase, dt);
    phase = wrap01(phase + dt);
    dt *= perSample;
  }
  return s;
}

Samples noise(float seconds, int rate, uint32_t seed, float amplitude) {
  Samples s(frameCount(seconds, rate));
  // Xorshift never leaves 0, so a zero seed would give a constant buffer; a fixed non-zero one
  // takes its place.
  uint32_t x = seed ? seed : 0x9E3779B9u;
  for (float& v : s) {
    // xorshift32: tiny, fast and the same everywhere.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The top 24 bits fit a float exactly, mapping 0 to -1 and the largest value to just under 1.
    v = amplitude * (static_cast<float>(x >> 8) * (2.0f / 16777216.0f) - 1.0f);
  }
  return s;
}

void envelope(Samples& s, const Adsr& adsr, int rate) {
  const float fr = static_cast<float>(rate);
  const float attack = std::max(adsr.attack, 0.0f) * fr;
  const float decay = std::max(adsr.decay, 0.0f) * fr;
  const float sustain = std::clamp(adsr.sustain, 0.0f, 1.0f);
  const float release = std::max(adsr.release, 0.0f) * fr;
  const float last = static_cast<float>(s.size()) - 1.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float n = static_cast<float>(i);
    float level;
    if (n < attack)
      level = n / attack;
    else if (n < attack + decay)
      level = 1.0f - (1.0f - sustain) * (n - attack) / decay;
    else
      level = sustain;
    // The release scales whatever level the earlier stages gave, so in a short sound it can
    // overlap the attack. With 5 samples and a 2-frame release the last three factors are 1, 0.5
    // and 0.
    if (release > 0.0f) level *= std::min(1.0f, (last - n) / release);
    s[i] *= level;
  }
}

void strike(Samples& s, float seconds, int rate, float attack) {
  const float fr = static_cast<float>(rate);
  const float attackFrames = std::max(attack, 0.0f) * fr;
  // ln(0.001): -60 dB after `seconds`, as a per-sample factor.
  const double perFrame = std::exp(-6.907755278982137 / std::max(static_cast<double>(seconds) * fr, 1.0));
  double level = 1.0;
  for (size_t i = 0; i < s.size(); ++i) {
    float n = static_cast<float>(i);
    // The fall already runs during the attack, so the top lies slightly below full level. With no
    // attack the first branch is never taken and nothing divides by zero.
    s[i] *= n < attackFrames ? static_cast<float>(level) * n / attackFrames : static_cast<float>(level);
    level *= perFrame;
  }
}

void tremolo(Samples& s, float hz, float depth, int rate, float phase) {
  depth = std::clamp(depth, 0.0f, 1.0f);
  const double dt = static_cast<double>(hz) / rate;
  for (size_t i = 0; i < s.size(); ++i) {
    double cycles = phase + static_cast<double>(i) * dt;
    float p = static_cast<float>(cycles - std::floor(cycles));
    float lfo = 0.5f + 0.5f * std::cos(kTwoPi * p);  // 1 at phase 0
    s[i] *= 1.0f - depth * (1.0f - lfo);
  }
}

void fadeIn(Samples& s, float seconds, int rate) {
  // Capping n at the buffer length squeezes a longer fade into the whole sound. Four frames get 0,
  // 0.25, 0.5 and 0.75, and the next sample is untouched.
  size_t n = std::min(frameCount(seconds, rate), s.size());
  for (size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void fadeOut(Samples& s, float seconds, int rate) {
  size_t n = std::min(frameCount(seconds, rate), s.size());
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void onePoleLowPass(Samples& s, float cutoffHz, int rate) {
  const float a = 1.0f - std::exp(-kTwoPi * clampCutoff(cutoffHz, rate) / static_cast<float>(rate));
  float y = 0.0f;
  for (float& x : s) {
    y += a * (x - y);
    x = y;
  }
}

void onePoleHighPass(Samples& s, float cutoffHz, int rate) {
  const float a = 1.0f - std::exp(-kTwoPi * clampCutoff(cutoffHz, rate) / static_cast<float>(rate));
  float y = 0.0f;
  for (float& x : s) {
    y += a * (x - y);
    x -= y;
  }
}

void lowPass(Samples& s, float cutoffHz, int rate, float q) { runSvf(s, FilterMode::LowPass, cutoffHz, rate, q); }
void highPass(Samples& s, float cutoffHz, int rate, float q) { runSvf(s, FilterMode::HighPass, cutoffHz, rate, q); }
void bandPass(Samples& s, float centreHz, int rate, float q) { runSvf(s, FilterMode::BandPass, centreHz, rate, q); }

void filterSweep(Samples& s, FilterMode mode, float startHz, float endHz, int rate, float q) {
  // Both ends are clamped before the division, which keeps the ratio positive and finite.
  startHz = clampCutoff(startHz, rate);
  endHz = clampCutoff(endHz, rate);
  const float ratio = endHz / startHz;
  const float last = s.size() > 1 ? static_cast<float>(s.size() - 1) : 1.0f;
  Svf f;
  for (size_t i = 0; i < s.size(); ++i) {
    // Coefficients every 16 samples: the tan() dominates and nobody hears the steps.
    if (i % 16 == 0) f.set(startHz * std::pow(ratio, static_cast<float>(i) / last), q, rate);
    s[i] = f.process(s[i], mode);
  }
}

void gain(Samples& s, float g) {
  for (float& x : s) x *= g;
}

void mix(Samples& dst, const Samples& src, float g, size_t offset) {
  // src must be a different buffer, since growing dst would also lengthen it.
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += g * src[i];
}

void mixWrapped(Samples& dst, const Samples& src, float g, size_t offset) {
  // An empty loop has no position to wrap to, and the modulo would divide by zero. In a loop of 8,
  // four samples from offset 6 land on 6, 7, 0 and 1.
  if (dst.empty()) return;
  size_t j = offset % dst.size();
  for (float v : src) {
    dst[j] += g * v;
    if (++j == dst.size()) j = 0;
  }
}

float peak(const Samples& s) {
  float p = 0.0f;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

void normalize(Samples& s, float target) {
  float p = peak(s);
  if (p > 1e-9f) gain(s, target / p);
}

void crossfadeLoop(Samples& s, size_t overlap) {
  if (overlap == 0 || overlap >= s.size()) return;
  const size_t n = s.size() - overlap;
  for (size_t i = 0; i < overlap; ++i) {
    // Equal power: the two ends are mostly unrelated material, so loudness holds through the fade.
    float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(overlap);
    float in = std::sin(0.5f * std::numbers::pi_v<float> * t);
    float out = std::cos(0.5f * std::numbers::pi_v<float> * t);
    // The first output sample is mostly s[n], which used to follow s[n - 1], the new last sample,
    // so the loop joins up. With 10 samples and an overlap of 2, s[8] and s[9] fade out under s[0]
    // and s[1], leaving 8. Going upwards reads each tail sample before it could be overwritten.
    s[i] = s[i] * in + s[n + i] * out;
  }
  s.resize(n);
}

}  // namespace tw::synth
