#pragma once
// The runner's sounds, made by the synthesiser at start-up. Each recipe returns a new clip and
// gives the same samples every time. Short effects are made at 44.1 kHz; the loops (engine hum,
// music) at 22.05 kHz, since they are long and carry little above 10 kHz.

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace tw::synth {

constexpr int kEffectRate = 44100;
constexpr int kLoopRate = 22050;

std::shared_ptr<AudioClip> schoolBell();      // an electric bell ringing for about 1.5 s
std::shared_ptr<AudioClip> candyChime();      // a bright two-note pickup, short enough to repeat fast
std::shared_ptr<AudioClip> candyBonus();      // a sparkling run of notes for a pickup streak
std::shared_ptr<AudioClip> jumpWhoosh();      // rising air
std::shared_ptr<AudioClip> slideSwish();      // falling, scraping air
std::shared_ptr<AudioClip> laneSwooshLeft();  // a quick falling swoosh
std::shared_ptr<AudioClip> laneSwooshRight(); // its rising mirror
std::shared_ptr<AudioClip> softThud();        // a dull bump (a blocked lane change)
std::shared_ptr<AudioClip> crashHit();        // boom, crunch and clang
std::shared_ptr<AudioClip> carHorn();         // a two-tone horn
// A seamless engine loop of 1 s; baseHz sets the engine's size (lower is bigger).
std::shared_ptr<AudioClip> engineHum(float baseHz = 55.0f);
std::shared_ptr<AudioClip> powerUpJingle();   // a quick rising arpeggio
std::shared_ptr<AudioClip> successFanfare();  // a short triumphant phrase (score, unlocks, banners)
std::shared_ptr<AudioClip> reviveSparkle();   // a rising shimmer
std::shared_ptr<AudioClip> uiClick();         // a crisp button tap
std::shared_ptr<AudioClip> countdownTick();   // a wooden tick
// A cheerful seamless loop: four bars at 120 bpm in C major (8 s), bass, off-beat chords,
// melody and drums.
std::shared_ptr<AudioClip> musicLoop();

enum class Sound {
  SchoolBell,
  CandyChime,
  CandyBonus,
  JumpWhoosh,
  SlideSwish,
  LaneSwooshLeft,
  LaneSwooshRight,
  SoftThud,
  CrashHit,
  CarHorn,
  EngineHum,
  PowerUpJingle,
  SuccessFanfare,
  ReviveSparkle,
  UiClick,
  CountdownTick,
  MusicLoop,
  Count
};

std::string_view soundName(Sound sound);
// A fresh clip of the recipe.
std::shared_ptr<AudioClip> make(Sound sound);
// Made on first request and shared afterwards: scene builders ask on every load, and clips are
// immutable, so one copy serves every source.
std::shared_ptr<AudioClip> shared(Sound sound);
// Starts making every shared clip on a thread of its own, so the synthesis overlaps opening the
// window instead of delaying the first scene; shared() waits only for a clip still in the making.
void prepareInBackground();

}  // namespace tw::synth
