#pragma once
// A small synthesiser for making the game's sounds in code: band-limited oscillators, seeded
// noise, envelopes, filters and mixing over plain sample buffers. Everything is deterministic:
// the same calls give the same samples on every run, so sounds need no asset files.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw::synth {

using Samples = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle };

// Number of samples in `seconds` at `rate` (rounded, never negative).
size_t frameCount(float seconds, int rate);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(float midiNote);

// --- Sources ---------------------------------------------------------------------------------
Samples silence(float seconds, int rate);
// A steady oscillator; phase in cycles. Sine, saw and triangle pass 0 rising at phase 0 (a
// square starts high, so give it an attack). Square and saw are band-limited (polyBLEP).
Samples tone(Wave wave, float hz, float seconds, int rate, float amplitude = 1.0f, float phase = 0.0f);
// An oscillator whose frequency glides from startHz to endHz over the length, evenly in pitch.
Samples sweep(Wave wave, float startHz, float endHz, float seconds, int rate, float amplitude = 1.0f);
// White noise in [-amplitude, amplitude] from its own generator (the game's Random is untouched).
Samples noise(float seconds, int rate, uint32_t seed, float amplitude = 1.0f);

// --- Shaping ---------------------------------------------------------------------------------
struct Adsr {
  float attack = 0.005f;  // s, from 0 to full
  float decay = 0.05f;    // s, from full down to sustain
  float sustain = 0.7f;   // level 0..1 held until the release
  float release = 0.1f;   // s, from sustain to 0 at the last sample
};
// Attack and decay run from the first sample; the release ends exactly at the last one.
void envelope(Samples& s, const Adsr& adsr, int rate);
// A struck sound: a short linear attack, then an exponential fall reaching -60 dB after `seconds`.
void strike(Samples& s, float seconds, int rate, float attack = 0.002f);
// Amplitude modulation between 1 - depth and 1 at `hz` (a ringing bell, an engine's pulse).
void tremolo(Samples& s, float hz, float depth, int rate, float phase = 0.0f);
void fadeIn(Samples& s, float seconds, int rate);
void fadeOut(Samples& s, float seconds, int rate);

// --- Filters ---------------------------------------------------------------------------------
// First order, 6 dB per octave.
void onePoleLowPass(Samples& s, float cutoffHz, int rate);
void onePoleHighPass(Samples& s, float cutoffHz, int rate);
// Second order (a biquad response in state-variable form, stable at any cutoff), 12 dB per octave.
void lowPass(Samples& s, float cutoffHz, int rate, float q = 0.7071f);
void highPass(Samples& s, float cutoffHz, int rate, float q = 0.7071f);
void bandPass(Samples& s, float centreHz, int rate, float q = 1.0f);
// The same with the cutoff gliding evenly in pitch from startHz to endHz (whooshes, swishes).
enum class FilterMode { LowPass, HighPass, BandPass };
void filterSweep(Samples& s, FilterMode mode, float startHz, float endHz, int rate, float q = 0.7071f);

// --- Mixing ----------------------------------------------------------------------------------
void gain(Samples& s, float g);
// Adds src * g into dst starting at `offset`, growing dst when src runs past its end.
void mix(Samples& dst, const Samples& src, float g = 1.0f, size_t offset = 0);
// Adds src * g into dst starting at `offset`, wrapping past the end to the start: notes that
// ring over the end of a loop continue at its beginning, so the loop has no seam.
void mixWrapped(Samples& dst, const Samples& src, float g, size_t offset);
// Scales so the largest magnitude is `peak`; silence stays silent.
void normalize(Samples& s, float peak = 0.9f);
float peak(const Samples& s);
// Makes a loop of s.size() - overlap samples whose end flows into its start: the last `overlap`
// samples are crossfaded over the first ones. Use on material generated `overlap` longer.
void crossfadeLoop(Samples& s, size_t overlap);

}  // namespace tw::synth
