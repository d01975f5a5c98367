#pragma once
// The ghost of a daily run: the best attempt of the day, run again beside a later attempt.
//
// GhostRecorder samples the child at 10 Hz of run time while the run is RUNNING (pauses, the
// revive offer and the start sequence do not count), so sample k belongs to run time k / 10 in
// any attempt of the day, whatever its frame rate. A track holds at most kMaxSeconds (10 min);
// the recording stops there. encodeGhost packs a track into a few kilobytes (4 KB a minute),
// decodeGhost takes it back and refuses anything malformed with one log line.
//
// GhostRunner plays a track during a later attempt: a copy of the recorded character with every
// component but its renderers and animators taken off (no capsule, no controller, no sounds), so
// it never touches a pickup, an obstacle or the bus and the attempt runs exactly as it would
// without it. It is drawn see-through, pale blue and faintly glowing, interpolated by the
// attempt's run clock; where the recording ends (the ghost's crash) it fades away over a small
// mark on the road. It stands aside while the crash replay plays: the replay puts the live
// child back seconds earlier, and a ghost frozen at the crash moment would only confuse it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/game/STATE.h"

namespace tw {
class Animator;
class GameObject;
class Material;
class WorldText;
}  // namespace tw

namespace tarnwick {

class CrashReplay;
class DailyRun;
class LevelManager;

struct GhostSample {
  static constexpr uint8_t kNoState = 0xFF;
  glm::vec3 position{0.0f};                   // the character's root, world units
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the root's world rotation
  // Per animator of the character (depth first): index into GhostTrack::stateNames.
  std::array<uint8_t, 4> states{kNoState, kNoState, kNoState, kNoState};
};

struct GhostTrack {
  static constexpr int kSampleRate = 10;                      // samples per second of run time
  static constexpr float kSampleInterval = 1.0f / kSampleRate;
  static constexpr int kMaxSeconds = 600;                     // 10 minutes, then recording stops
  static constexpr int kMaxSamples = kMaxSeconds * kSampleRate + 1;
  static constexpr int kMaxAnimators = 4;
  static constexpr int kMaxStates = 64;
  static constexpr size_t kMaxNameLength = 48;

  std::string characterTemplate;         // the template the character was made from
  int animatorCount = 0;
  std::vector<std::string> stateNames;   // animator states, interned
  std::vector<GhostSample> samples;      // sample k at run time k * kSampleInterval

  // Run time of the last sample: the ghost crashed (or the recording was capped) there.
  float duration() const { return samples.empty() ? 0.0f : static_cast<float>(samples.size() - 1) * kSampleInterval; }
  // The placement at run time t, interpolated between the samples around it (held at the ends);
  // the states are those of the earlier sample.
  GhostSample at(double runTime) const;
  // Index of name in stateNames, added when new; kNoState when the table is full.
  uint8_t internState(const std::string& name);
};

// The track in its stored form; empty (with a log line) for a track that cannot be stored.
std::string encodeGhost(const GhostTrack& track);
// Refuses truncated or padded data, a wrong magic or version, absurd counts, names and values
// out of range, with one line "Ghost refused: <why>"; never throws.
std::optional<GhostTrack> decodeGhost(std::string_view bytes);

// Run time: game seconds spent RUNNING, counted the same way by the recorder and the runner so
// a ghost stays in step with the attempt it races.
class GhostRunClock {
 public:
  // Once per frame; returns whether the run is RUNNING this frame.
  bool step(STATE state, float dt);
  double seconds() const { return seconds_; }

 private:
  double seconds_ = 0.0;
};

class GhostRecorder : public tw::Component {
 public:
  tw::Ref<LevelManager> mLevelManager;

  const GhostTrack& track() const { return track_; }
  // The recording so far, with the crash placement appended when the run has just ended.
  GhostTrack finished() const;
  bool capped() const { return capped_; }
  double runTime() const { return clock_.seconds(); }

  void lateUpdate() override;

 private:
  struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  void begin(tw::GameObject& character);
  void push(const Placement& p);

  GhostTrack track_;
  GhostRunClock clock_;
  bool begun_ = false;
  bool capped_ = false;
  bool havePrevious_ = false;
  double previousTime_ = 0.0;
  Placement previous_;
  bool wasRunning_ = false;
  std::optional<Placement> crash_;  // where the last stretch of running ended
  std::vector<tw::Ref<tw::Animator>> animators_;
};

class GhostRunner : public tw::Component {
 public:
  static constexpr float kAlpha = 0.42f;        // opacity at full presence
  static constexpr float kFadeInSeconds = 0.4f;
  static constexpr float kFadeOutSeconds = 0.9f;  // after the recording ends
  static constexpr float kMarkSeconds = 3.0f;     // the crash mark stays this long
  static constexpr float kOverlapAlpha = 0.3f;    // share of its opacity left inside the child

  tw::Ref<LevelManager> mLevelManager;
  std::string labelText = "Best";  // floats over the ghost's head; set before setTrack

  // Takes the track and builds the see-through copy of its character (hidden until RUNNING).
  // False, with a log line, when the character's template is unknown.
  bool setTrack(GhostTrack track);
  const GhostTrack& track() const { return track_; }
  tw::GameObject* ghostObject() const { return ghost_.get(); }
  tw::GameObject* crashMark() const { return mark_.get(); }
  double runTime() const { return clock_.seconds(); }
  // 0 hidden .. 1 fully there (times kAlpha on screen).
  float presence() const { return presence_; }
  bool visible() const;

  void lateUpdate() override;
  void onDestroy() override;

 private:
  void applyPresence(float bodyFade);

  GhostTrack track_;
  GhostRunClock clock_;
  tw::Ref<tw::GameObject> ghost_;
  tw::Ref<tw::GameObject> mark_;
  tw::Ref<CrashReplay> replay_;
  tw::Ref<tw::WorldText> label_;
  std::vector<tw::Ref<tw::Animator>> animators_;
  std::array<uint8_t, GhostTrack::kMaxAnimators> playing_{};
  // The ghost's own materials, each made once from a material of the character.
  std::vector<std::pair<std::shared_ptr<tw::Material>, glm::vec4>> materials_;
  std::shared_ptr<tw::Material> markMaterial_;
  float presence_ = 0.0f;
  bool started_ = false;
};

// The ghost in a daily run, on the game scene's main camera after DailyRun: once the run knows
// whether it is a daily one, it records the attempt for the day's records to keep at game over and, when the
// day already has a best attempt, races it.
class DailyGhost : public tw::Component {
 public:
  tw::Ref<LevelManager> mLevelManager;
  tw::Ref<DailyRun> mDailyRun;

  GhostRecorder* recorder() const { return recorder_.get(); }
  GhostRunner* runner() const { return runner_.get(); }

  void awake() override;

 private:
  tw::Ref<GhostRecorder> recorder_;
  tw::Ref<GhostRunner> runner_;
};

// Puts a recorder on the level's object.
GhostRecorder& addGhostRecorder(LevelManager& level);
// Decodes bytes and, when they hold a usable ghost, puts a runner with it on the level's object.
GhostRunner* addGhostRunner(LevelManager& level, std::string_view bytes, std::string label = "Best");

}  // namespace tarnwick
