/*
 * Builds sound effects and one music loop from oscillators and noise, with no recorded audio. Each
 * recipe layers its parts into one sample buffer, shapes them over time and ends in finish, which
 * sets the level and makes the clip. make turns a Sound value into a recipe call and builds a new
 * clip each time, while shared keeps one clip per sound for the whole run. prepareInBackground
 * fills that cache from another thread; a caller that comes sooner makes the clip itself or waits
 * for the thread at work on it.
 */
#include "engine/audio/SoundRecipes.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/audio/Synth.h"

namespace tw::synth {

namespace {

// Gains inside a recipe set only the balance between its layers, because normalize then brings the
// whole to the given level. Layers may therefore add up to more than 1 on the way here.
std::shared_ptr<AudioClip> finish(std::string name, Samples s, int rate, float level = 0.9f) {
  normalize(s, level);
  return AudioClip::fromSamples(std::move(name), std::move(s), rate);
}

// A struck, bell-like note: sine with a little octave and twelfth.
Samples bellNote(float midi, float decaySeconds, int rate) {
  const float hz = noteHz(midi);
  Samples s = tone(Wave::Sine, hz, decaySeconds, rate);
  mix(s, tone(Wave::Sine, hz * 2.0f, decaySeconds, rate, 0.35f));
  mix(s, tone(Wave::Sine, hz * 3.01f, decaySeconds, rate, 0.12f));
  strike(s, decaySeconds, rate);
  fadeOut(s, 0.004f, rate);
  return s;
}

// A held note: oscillator, then the filter, then the envelope, so each note ends at exactly 0.
Samples heldNote(Wave wave, float hz, float seconds, int rate, float cutoffHz, const Adsr& env) {
  Samples s = tone(wave, hz, seconds, rate);
  lowPass(s, cutoffHz, rate);
  envelope(s, env, rate);
  return s;
}

// Unlike heldNote, this note dies away from its start instead of holding a level. The short fade
// takes whatever is left to zero, so the end does not click.
Samples plucked(Wave wave, float hz, float seconds, int rate, float cutoffHz) {
  Samples s = tone(wave, hz, seconds, rate);
  lowPass(s, cutoffHz, rate);
  strike(s, seconds, rate, 0.003f);
  fadeOut(s, 0.005f, rate);
  return s;
}

Samples noiseHit(float seconds, int rate, uint32_t seed, FilterMode mode, float hz, float q = 0.7071f) {
  Samples s = noise(seconds, rate, seed);
  // Equal start and end frequencies turn the sweep into a fixed filter with a chosen mode and q.
  filterSweep(s, mode, hz, hz, rate, q);
  strike(s, seconds, rate, 0.0005f);
  fadeOut(s, 0.002f, rate);
  return s;
}

Samples airSweep(float seconds, float fromHz, float toHz, float q, uint32_t seed, const Adsr& env) {
  Samples s = noise(seconds, kEffectRate, seed);
  filterSweep(s, FilterMode::BandPass, fromHz, toHz, kEffectRate, q);
  envelope(s, env, kEffectRate);
  return s;
}

}  // namespace

std::shared_ptr<AudioClip> schoolBell() {
  const int r = kEffectRate;
  const float len = 1.5f;
  const float f0 = 1046.5f;  // C6: small bells are bright
  const float hammerHz = 21.0f;
  // Inharmonic partials of a small dome, one slightly detuned so the ring beats.
  Samples s = silence(len, r);
  // The second partial lies at 1050.7 Hz against 1046.5 Hz, so the pair beats about four times a
  // second.
  const std::pair<float, float> partials[] = {{1.0f, 1.0f}, {1.004f, 0.5f}, {2.32f, 0.55f}, {4.25f, 0.3f}, {6.63f, 0.12f}};
  for (auto [ratio, amp] : partials)
    mix(s, tone(Wave::Sine, f0 * ratio, len, r, amp));
  tremolo(s, hammerHz, 0.7f, r);
  // The 0.45 s release begins at 1.05 s of the 1.5 s, which is where the ticks below stop: 1.05
  // times 21 gives 22 strikes, the last at 1.0 s. They are mixed in after the tremolo and the
  // envelope, so neither weakens them.
  envelope(s, {0.003f, 0.1f, 0.8f, 0.45f}, r);
  // The clapper's tick on each strike while the bell is powered.
  for (int k = 0; k < static_cast<int>(1.05f * hammerHz); ++k)
    mix(s, noiseHit(0.006f, r, 100u + k, FilterMode::HighPass, 3000.0f), 0.25f, frameCount(k / hammerHz, r));
  return finish("school_bell", std::move(s), r);
}

std::shared_ptr<AudioClip> candyChime() {
  const int r = kEffectRate;
  Samples s = silence(0.3f, r);
  mix(s, bellNote(88.0f, 0.2f, r), 0.8f, 0);                       // E6
  mix(s, bellNote(95.0f, 0.24f, r), 1.0f, frameCount(0.06f, r));   // B6
  return finish("candy_chime", std::move(s), r, 0.8f);
}

std::shared_ptr<AudioClip> candyBonus() {
  const int r = kEffectRate;
  // Starts empty, so this relies on mix lengthening its target to fit each note; the last one
  // begins at 0.18 s and ends at 0.43 s.
  Samples s;
  const float notes[] = {84.0f, 88.0f, 91.0f, 96.0f, 100.0f};  // C major, rising
  for (int i = 0; i < 5; ++i) mix(s, bellNote(notes[i], 0.25f, r), 0.7f + 0.06f * i, frameCount(0.045f * i, r));
  return finish("candy_bonus", std::move(s), r, 0.85f);
}

std::shared_ptr<AudioClip> jumpWhoosh() {
  // Attack, decay and release add up to 0.32 s, the full length of the sound, so no time is left
  // for a held part. The air and the tone share the envelope and swell together.
  const Adsr env{0.09f, 0.08f, 0.6f, 0.15f};
  Samples s = airSweep(0.32f, 350.0f, 2600.0f, 1.2f, 11u, env);
  Samples body = sweep(Wave::Sine, 260.0f, 620.0f, 0.32f, kEffectRate);
  envelope(body, env, kEffectRate);
  mix(s, body, 0.15f);
  return finish("jump_whoosh", std::move(s), kEffectRate, 0.8f);
}

std::shared_ptr<AudioClip> slideSwish() {
  const Adsr env{0.03f, 0.1f, 0.7f, 0.25f};
  Samples s = airSweep(0.5f, 3000.0f, 700.0f, 0.9f, 12u, env);
  // The scrape: bright grains pulsing against the ground.
  Samples grit = noise(0.5f, kEffectRate, 13u);
  highPass(grit, 4000.0f, kEffectRate);
  tremolo(grit, 30.0f, 0.6f, kEffectRate);
  envelope(grit, env, kEffectRate);
  mix(s, grit, 0.3f);
  return finish("slide_swish", std::move(s), kEffectRate, 0.75f);
}

// The sweep falls here and rises over the same range in laneSwooshRight; that direction is what
// tells the two sounds apart.
std::shared_ptr<AudioClip> laneSwooshLeft() {
  return finish("lane_swoosh_left", airSweep(0.22f, 1900.0f, 650.0f, 2.0f, 14u, {0.04f, 0.04f, 0.7f, 0.12f}),
                kEffectRate, 0.7f);
}

std::shared_ptr<AudioClip> laneSwooshRight() {
  return finish("lane_swoosh_right", airSweep(0.22f, 650.0f, 1900.0f, 2.0f, 15u, {0.04f, 0.04f, 0.7f, 0.12f}),
                kEffectRate, 0.7f);
}

std::shared_ptr<AudioClip> softThud() {
  const int r = kEffectRate;
  Samples s = sweep(Wave::Sine, 130.0f, 45.0f, 0.22f, r);
  strike(s, 0.22f, r);
  mix(s, noiseHit(0.04f, r, 16u, FilterMode::LowPass, 600.0f), 0.4f);
  fadeOut(s, 0.005f, r);
  return finish("soft_thud", std::move(s), r, 0.85f);
}

std::shared_ptr<AudioClip> crashHit() {
  const int r = kEffectRate;
  Samples s = sweep(Wave::Sine, 95.0f, 30.0f, 0.6f, r);  // the boom
  strike(s, 0.6f, r);
  mix(s, noiseHit(0.35f, r, 17u, FilterMode::LowPass, 3500.0f), 0.7f);  // the crunch
  // Built apart so that one strike and one gain serve all three partials. It lasts 0.7 s, longer
  // than the 0.6 s boom, so the final fade has to come after it is mixed in.
  Samples clang;
  const std::pair<float, float> partials[] = {{1.0f, 1.0f}, {2.7f, 0.6f}, {4.1f, 0.4f}};
  for (auto [ratio, amp] : partials) mix(clang, tone(Wave::Sine, 520.0f * ratio, 0.7f, r, amp));
  strike(clang, 0.7f, r);
  mix(s, clang, 0.25f);
  fadeOut(s, 0.01f, r);
  return finish("crash_hit", std::move(s), r);
}

std::shared_ptr<AudioClip> carHorn() {
  const int r = kEffectRate;
  const float len = 0.5f;
  Samples s = tone(Wave::Square, 392.0f, len, r, 0.5f);  // G4 and B4, the classic two-tone
  mix(s, tone(Wave::Square, 494.0f, len, r, 0.5f));
  mix(s, tone(Wave::Saw, 392.0f * 1.005f, len, r, 0.2f));  // rasp
  lowPass(s, 2200.0f, r, 0.9f);
  envelope(s, {0.015f, 0.05f, 0.9f, 0.06f}, r);
  return finish("car_horn", std::move(s), r, 0.85f);
}

std::shared_ptr<AudioClip> engineHum(float baseHz) {
  const int r = kLoopRate;
  baseHz = std::clamp(baseHz, 20.0f, 400.0f);
  // The extra 0.1 s gives crossfadeLoop material to blend across the seam, since the noise does
  // not line up with itself there. A fade to silence, as the one-shots have, would leave a dip on
  // every pass.
  const float loop = 1.0f, overlap = 0.1f;
  const float len = loop + overlap;
  Samples s = tone(Wave::Saw, baseHz, len, r, 0.5f);
  lowPass(s, 400.0f, r);
  mix(s, tone(Wave::Sine, baseHz * 0.5f, len, r, 0.4f));
  Samples second = tone(Wave::Square, baseHz * 2.0f, len, r, 0.15f);
  lowPass(second, 600.0f, r);
  mix(s, second);
  Samples rumble = noise(len, r, 18u, 0.25f);
  lowPass(rumble, 300.0f, r);
  mix(s, rumble);
  // Runs once all layers are in, so they pulse together, and before the crossfade, so the pulses
  // are blended too. With baseHz at 80 there are 20 pulses a second.
  tremolo(s, baseHz * 0.25f, 0.35f, r);  // firing pulses
  crossfadeLoop(s, frameCount(overlap, r));
  return finish("engine_hum", std::move(s), r, 0.8f);
}

std::shared_ptr<AudioClip> powerUpJingle() {
  const int r = kEffectRate;
  Samples s;
  const float notes[] = {84.0f, 88.0f, 91.0f, 96.0f};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) {
    float len = i == 3 ? 0.35f : 0.2f;
    Samples n = plucked(Wave::Square, noteHz(notes[i]), len, r, 5000.0f);
    mix(n, plucked(Wave::Triangle, noteHz(notes[i]), len, r, 8000.0f));
    mix(s, n, 0.5f, frameCount(0.07f * i, r));
  }
  return finish("power_up", std::move(s), r, 0.8f);
}

std::shared_ptr<AudioClip> successFanfare() {
  const int r = kEffectRate;
  Samples s;
  const float rising[] = {72.0f, 76.0f, 79.0f};  // C5 E5 G5
  for (int i = 0; i < 3; ++i)
    mix(s, heldNote(Wave::Square, noteHz(rising[i]), 0.12f, r, 3000.0f, {0.005f, 0.04f, 0.7f, 0.04f}), 0.4f,
        frameCount(0.1f * i, r));
  // The chord enters at 0.32 s, the moment the third rising note ends (0.2 s plus 0.12 s), so a
  // change to one timing needs the other changed as well.
  for (float n : {72.0f, 76.0f, 79.0f, 84.0f})
    mix(s, heldNote(Wave::Square, noteHz(n), 0.55f, r, 2500.0f, {0.01f, 0.1f, 0.6f, 0.3f}), 0.3f,
        frameCount(0.32f, r));
  return finish("success_fanfare", std::move(s), r, 0.85f);
}

std::shared_ptr<AudioClip> reviveSparkle() {
  const int r = kEffectRate;
  Samples s = sweep(Wave::Triangle, 400.0f, 1600.0f, 0.5f, r, 0.4f);
  envelope(s, {0.05f, 0.1f, 0.7f, 0.2f}, r);
  const float notes[] = {96.0f, 100.0f, 103.0f, 108.0f};
  for (int i = 0; i < 4; ++i) mix(s, bellNote(notes[i], 0.2f, r), 0.4f, frameCount(0.2f + 0.08f * i, r));
  return finish("revive_sparkle", std::move(s), r, 0.8f);
}

std::shared_ptr<AudioClip> uiClick() {
  const int r = kEffectRate;
  Samples s = tone(Wave::Sine, 1500.0f, 0.04f, r);
  strike(s, 0.03f, r, 0.0005f);
  mix(s, noiseHit(0.008f, r, 19u, FilterMode::HighPass, 4000.0f), 0.5f);
  fadeOut(s, 0.003f, r);
  return finish("ui_click", std::move(s), r, 0.7f);
}

std::shared_ptr<AudioClip> countdownTick() {
  const int r = kEffectRate;
  Samples s = tone(Wave::Sine, 1100.0f, 0.09f, r);
  mix(s, tone(Wave::Sine, 2750.0f, 0.09f, r, 0.4f));
  strike(s, 0.07f, r, 0.0008f);
  mix(s, noiseHit(0.01f, r, 20u, FilterMode::BandPass, 2000.0f, 3.0f), 0.3f);
  fadeOut(s, 0.004f, r);
  return finish("countdown_tick", std::move(s), r, 0.8f);
}

std::shared_ptr<AudioClip> musicLoop() {
  const int r = kLoopRate;
  const float beat = 0.5f;  // 120 bpm
  const int bars = 4;
  // 4 bars of 4 beats at 0.5 s make 8 s. The last bass note runs from 7.75 s to 8 s; anything
  // longer there depends on mixWrapped to carry its tail round to the beginning.
  Samples s = silence(bars * 4 * beat, r);
  auto at = [&](float beats) { return frameCount(beats * beat, r); };

  // I - V - vi - IV, one bar each; the chords are voiced close so the stabs barely move.
  const std::array<std::array<float, 3>, 4> chords = {{{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}}};
  const std::array<float, 4> roots = {48, 43, 45, 41};  // C3 G2 A2 F2
  // Semitones above the bar's root, one per eighth: root, fifth (7) and octave (12). In the first
  // bar this gives 48, 48, 60, 48, 55, 48, 60, 55.
  const std::array<float, 8> bassSteps = {0, 0, 12, 0, 7, 0, 12, 7};
  for (int bar = 0; bar < bars; ++bar) {
    const float b0 = 4.0f * bar;
    for (int e = 0; e < 8; ++e) {
      Samples n = plucked(Wave::Triangle, noteHz(roots[bar] + bassSteps[e]), 0.25f, r, 900.0f);
      mix(n, plucked(Wave::Saw, noteHz(roots[bar] + bassSteps[e]), 0.25f, r, 700.0f), 0.3f);
      mixWrapped(s, n, 0.45f, at(b0 + 0.5f * e));
    }
    for (int b = 0; b < 4; ++b)  // off-beat stabs
      for (float note : chords[bar])
        mixWrapped(s, heldNote(Wave::Square, noteHz(note), 0.18f, r, 1800.0f, {0.005f, 0.06f, 0.4f, 0.05f}), 0.13f,
                   at(b0 + b + 0.5f));
  }

  struct Note {
    float beat, midi, beats;
  };
  const Note melody[] = {
      {0, 76, .5f},   {.5f, 79, .5f},  {1, 84, 1},     {2, 79, .5f},    {2.5f, 76, .5f},  {3, 79, 1},
      {4, 74, .5f},   {4.5f, 79, .5f}, {5, 83, 1},     {6, 81, .5f},    {6.5f, 79, .5f},  {7, 74, 1},
      {8, 72, .5f},   {8.5f, 76, .5f}, {9, 81, 1},     {10, 79, .5f},   {10.5f, 76, .5f}, {11, 72, 1},
      {12, 77, .5f},  {12.5f, 81, .5f}, {13, 84, .5f}, {13.5f, 81, .5f}, {14, 79, 1},     {15, 76, .5f},
      {15.5f, 74, .5f},  // D5 leans back into the E5 that opens the loop
  };
  for (const Note& m : melody) {
    // Each note sounds for nine tenths of its slot so that neighbours stay apart: a one-beat note
    // lasts 0.45 s and leaves a gap of 0.05 s.
    const float len = m.beats * beat * 0.9f;
    const Adsr env{0.01f, 0.08f, 0.6f, 0.06f};
    Samples n = heldNote(Wave::Square, noteHz(m.midi), len, r, 3500.0f, env);
    mix(n, heldNote(Wave::Triangle, noteHz(m.midi), len, r, 6000.0f, env));
    mixWrapped(s, n, 0.3f, at(m.beat));
  }

  // Each snare and hat takes the next seed, 40 in all from 1000 to 1039, so no two bursts are made
  // from the same one.
  uint32_t seed = 1000;
  for (int b = 0; b < bars * 4; ++b) {
    if (b % 2 == 0) {  // kick on 1 and 3
      Samples k = sweep(Wave::Sine, 160.0f, 45.0f, 0.18f, r);
      strike(k, 0.18f, r, 0.001f);
      fadeOut(k, 0.005f, r);
      mixWrapped(s, k, 0.7f, at(static_cast<float>(b)));
    } else {  // snare on 2 and 4
      Samples sn = noiseHit(0.14f, r, seed++, FilterMode::BandPass, 1800.0f, 0.8f);
      Samples body = plucked(Wave::Triangle, 190.0f, 0.14f, r, 2000.0f);
      mix(sn, body, 0.5f);
      mixWrapped(s, sn, 0.3f, at(static_cast<float>(b)));
    }
    for (int h = 0; h < 2; ++h)  // hats on every eighth, the off-beat one louder
      mixWrapped(s, noiseHit(0.035f, r, seed++, FilterMode::HighPass, 6000.0f), h ? 0.1f : 0.06f, at(b + 0.5f * h));
  }
  return finish("music_loop", std::move(s), r, 0.85f);
}

std::string_view soundName(Sound sound) {
  // Indexed by the enum value, so the order has to follow Sound. One name too many fails to
  // compile, but one too few leaves an empty name at the end.
  static constexpr std::array<std::string_view, static_cast<size_t>(Sound::Count)> kNames = {
      "school_bell", "candy_chime", "candy_bonus", "jump_whoosh",     "slide_swish",    "lane_swoosh_left",
      "lane_swoosh_right", "soft_thud", "crash_hit", "car_horn", "engine_hum", "power_up", "success_fanfare",
      "revive_sparkle", "ui_click", "countdown_tick", "music_loop"};
  size_t i = static_cast<size_t>(sound);
  return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

std::shared_ptr<AudioClip> make(Sound sound) {
  switch (sound) {
    case Sound::SchoolBell: return schoolBell();
    case Sound::CandyChime: return candyChime();
    case Sound::CandyBonus: return candyBonus();
    case Sound::JumpWhoosh: return jumpWhoosh();
    case Sound::SlideSwish: return slideSwish();
    case Sound::LaneSwooshLeft: return laneSwooshLeft();
    case Sound::LaneSwooshRight: return laneSwooshRight();
    case Sound::SoftThud: return softThud();
    case Sound::CrashHit: return crashHit();
    case Sound::CarHorn: return carHorn();
    // Uses the default base pitch, and so does the cached clip; another pitch needs a direct call
    // to engineHum, which builds a new clip.
    case Sound::EngineHum: return engineHum();
    case Sound::PowerUpJingle: return powerUpJingle();
    case Sound::SuccessFanfare: return successFanfare();
    case Sound::ReviveSparkle: return reviveSparkle();
    case Sound::UiClick: return uiClick();
    case Sound::CountdownTick: return countdownTick();
    case Sound::MusicLoop: return musicLoop();
    case Sound::Count: break;
  }
  return nullptr;
}

namespace {
// A std::once_flag can be neither copied nor moved, so the slots sit in a fixed array and are used
// by reference.
struct Slot {
  std::once_flag made;
  std::shared_ptr<AudioClip> clip;
};
// Never destroyed: clips may be released by static destructors in any order at exit. Each slot
// is made once, by whichever thread asks first; a second asker waits for it.
std::array<Slot, static_cast<size_t>(Sound::Count)>& cache() {
  static auto* slots = new std::array<Slot, static_cast<size_t>(Sound::Count)>();
  return *slots;
}
}  // namespace

std::shared_ptr<AudioClip> shared(Sound sound) {
  size_t i = static_cast<size_t>(sound);
  if (i >= cache().size()) return nullptr;
  Slot& slot = cache()[i];
  // The first request for a sound pays for its synthesis on the calling thread. If make throws,
  // the flag stays unset and the next caller tries again.
  std::call_once(slot.made, [&] { slot.clip = make(sound); });
  return slot.clip;
}

void prepareInBackground() {
  cache();  // made here, before a second thread can race to make it
  // The thread captures nothing and works on a cache that is never freed, so it needs nothing that
  // belongs to the caller. Sounds are made in enum order, and those already made are passed over.
  std::thread([] {
    for (size_t i = 0; i < static_cast<size_t>(Sound::Count); ++i) shared(static_cast<Sound>(i));
  }).detach();
}

}  // namespace tw::synth
