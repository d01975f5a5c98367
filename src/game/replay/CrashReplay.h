#pragma once
// "Replay" on the revive and game-over popups: the last seconds before a crash, again.
//
// While the run is RUNNING, CrashReplay keeps the last kKeepSeconds of what the crash needs to be
// understood in a fixed ring (no allocation per frame): the character's placement and animator
// state, the camera, the obstacles, candies and bus within reach, and every swipe with its time.
// The frame in which the state turns GAME_OVER is the crash frame and is kept too.
//
// Playing shows the last kShowSeconds at half speed, in real time (a popup may have stopped the
// game clock), from a raised camera beside the road: the recorded placements are put back on the
// live objects, each swipe is drawn as an arrow from the moment it was made, the point of impact
// is marked. It holds on the crash frame until a tap (or Escape/Return/Space/pad A); then every
// object goes back where it was and the popup shows again exactly as it was left: the popups'
// canvas is inactive meanwhile, so its animators (the revive countdown among them) do not step.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tw {
class Animator;
class CharacterController;
class GameObject;
class Image;
class Text;
}  // namespace tw

namespace tarnwick {

class LevelManager;
class FollowCamera;

enum class SwipeDir : uint8_t { Right, Left, Up, Down };

struct ReplayPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The recording: a ring of frames and a ring of swipes, both of fixed size.
class CrashReplayBuffer {
 public:
  static constexpr int kMaxFrames = 512;   // 4 s at up to 128 recorded frames per second
  static constexpr int kMaxItems = 40;     // objects kept per frame, nearest the character first
  static constexpr int kMaxSwipes = 64;
  static constexpr int kMaxStates = 32;    // distinct animator state names

  struct Item {
    int id = 0;  // the object's instanceId
    ReplayPose pose;
  };
  struct Frame {
    double time = 0.0;  // game clock
    ReplayPose character;
    ReplayPose camera;
    int8_t state = -1;  // index into stateNames(), -1 none
    uint8_t itemCount = 0;
    std::array<Item, kMaxItems> items;
  };
  struct Swipe {
    double time = 0.0;
    SwipeDir dir = SwipeDir::Right;
  };

  void clear();
  // The frame to fill next; overwrites the oldest when full. Call commit() once it is filled.
  Frame& next();
  void commit();
  void addSwipe(double time, SwipeDir dir);
  // The state's index, interned once; -1 when the table is full.
  int8_t internState(const std::string& name);
  const std::string& stateName(int8_t index) const;

  int frameCount() const { return count_; }
  // i = 0 the oldest kept frame, frameCount() - 1 the newest.
  const Frame& frame(int i) const { return frames_[static_cast<size_t>((head_ + i) % kMaxFrames)]; }
  const Frame& newest() const { return frame(count_ - 1); }
  int swipeCount() const { return swipeCount_; }
  const Swipe& swipe(int i) const { return swipes_[static_cast<size_t>((swipeHead_ + i) % kMaxSwipes)]; }
  // Drops frames and swipes older than `seconds` before the newest frame.
  void trim(double seconds);

  static constexpr size_t byteSize() { return sizeof(CrashReplayBuffer); }

 private:
  std::array<Frame, kMaxFrames> frames_{};
  std::array<Swipe, kMaxSwipes> swipes_{};
  std::array<std::string, kMaxStates> states_{};
  int stateCount_ = 0;
  int head_ = 0;
  int count_ = 0;
  int swipeHead_ = 0;
  int swipeCount_ = 0;
};

class CrashReplay : public tw::Component {
 public:
  static constexpr float kKeepSeconds = 4.0f;     // game s kept
  static constexpr float kShowSeconds = 3.0f;     // game s shown
  static constexpr float kPlaybackSpeed = 0.5f;   // half speed
  static constexpr float kMinFrameGap = 1.0f / 128.0f;  // game s between recorded frames at most
  static constexpr float kReachBehind = 12.0f;    // units behind the character kept
  static constexpr float kReachAhead = 45.0f;     // units ahead
  static constexpr float kArrowSeconds = 0.45f;   // game s an arrow stays after its swipe
  static constexpr float kEndHoldAt = kShowSeconds / kPlaybackSpeed;  // real s to the crash frame

  tw::Ref<LevelManager> mLevelManager;
  // Presentation, built by buildCrashReplayCanvas.
  tw::Ref<tw::GameObject> replayCanvas;   // shown while playing
  tw::Ref<tw::GameObject> popupCanvas;    // the run's popups, hidden while playing
  tw::Ref<tw::Image> arrow;               // the swipe arrow
  tw::Ref<tw::Text> clockText;            // seconds before the crash
  tw::Ref<tw::GameObject> impactMarker3d; // marker in the world at the point of impact

  // Whether a crash has been recorded (the popups offer Replay only then).
  bool hasCrash() const { return hasCrash_; }
  bool isPlaying() const { return playing_; }
  // The replay takes the keys while it plays and in the frame a key ended it, so that key does
  // not also act on the popup behind it.
  bool holdsKeys() const;
  void play();
  void stop();

  // Replay clock: real s since play(), and the game time it shows.
  float playbackTime() const { return playbackTime_; }
  double shownTime() const;
  // The swipe drawn now, if any (for tests and the arrow).
  bool arrowShown(SwipeDir* dir = nullptr) const;
  glm::vec3 impactPoint() const { return impactPoint_; }
  const CrashReplayBuffer& buffer() const { return *buffer_; }

  // Records one swipe at the game time now (TouchController reports them here).
  void noteSwipe(SwipeDir dir);
  // One recording step; lateUpdate calls it while RUNNING and at the crash frame.
  void record();

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

 private:
  struct Saved {
    tw::Ref<tw::GameObject> object;
    ReplayPose pose;
  };
  void applyShown();
  void placeCamera(const ReplayPose& character);
  tw::GameObject* characterObject() const;
  tw::Animator* characterAnimator() const;

  std::unique_ptr<CrashReplayBuffer> buffer_ = std::make_unique<CrashReplayBuffer>();
  double lastRecorded_ = -1.0;
  bool wasRunning_ = false;
  bool hasCrash_ = false;
  double crashTime_ = 0.0;
  glm::vec3 impactPoint_{0.0f};
  bool playing_ = false;
  float playbackTime_ = 0.0f;
  std::vector<Saved> saved_;
  std::vector<std::pair<int, tw::Ref<tw::GameObject>>> resolved_;  // instanceId -> live object
  tw::Ref<tw::GameObject> bus_;
  double busLookup_ = -10.0;
  tw::Ref<FollowCamera> follow_;
  tw::Ref<tw::CharacterController> capsule_;
  bool capsuleWasEnabled_ = false;
  std::string animatorState_;
  bool followWasEnabled_ = false;
  float countdownSpeed_ = 1.0f;
  int touchesAtStart_ = 0;
  int64_t endedAtFrame_ = -1;
  std::vector<std::pair<int, float>> nearScratch_;
};

// Builds the replay's canvas and the impact marker, and puts CrashReplay on the level's object.
CrashReplay& buildCrashReplay(LevelManager& level, tw::GameObject* popupCanvas);

}  // namespace tarnwick
