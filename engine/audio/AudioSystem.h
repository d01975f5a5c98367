#pragma once
// The audio output for the whole app: picks the backend, keeps the live sources, and once per
// frame (LateUpdate, after the game has set volumes and pitches) advances the mixer's snapshot
// blend in unscaled time and pushes every voice's gain, pitch, loop and low-pass to the backend.
//
// init(false) opens the default OpenAL device; if none opens (or headless) the null backend
// stands in and sound is off, with one log line. Nothing needs init to work: sources created
// first get the null backend, and the first source of an engine attaches the frame update.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace tw {

class AudioSource;
class Engine;

class AudioSystem {
 public:
  struct Options {
    bool headless = false;   // never open a device
    std::string deviceName;  // empty: the system default
    int maxVoices = 32;      // sounds at once on a device
  };

  // True when sound reaches a device. Calling init again replaces the backend.
  static bool init(bool headless);
  static bool init(const Options& options);
  // Tests and tools: use this backend (a fake, or a NullAudioBackend to inspect).
  static void initWithBackend(std::unique_ptr<AudioBackend> backend);
  // Stops every voice and closes the device; the null backend serves afterwards.
  static void shutdown();
  static bool isInitialized();
  static bool hasOutput();
  static AudioBackend& backend();

  // Runs update() in the engine's LateUpdate phase (a system of its persistent scene), from
  // now until the engine ends. Idempotent.
  static void attach(Engine& engine);
  // One frame: the mixer blend, then every source's voices, then the backend.
  static void update(float unscaledDt);
  // App to the background (true) and back: the whole output holds its place.
  static void setOutputPaused(bool paused);

  // AudioSource and AudioClip use.
  static void registerSource(AudioSource* source);
  static void unregisterSource(AudioSource* source);
  static void releaseClip(uint64_t clipId);
};

}  // namespace tw
