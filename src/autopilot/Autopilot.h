#pragma once
// A bot that plays the run the way a player would: it looks down the road with ray casts from
// the live character and swipes through the character's swipe listener, the same entry points
// a finger on the screen reaches. It is a tool for demonstrations, soak tests and benchmarks,
// and no part of the game reads it.
//
// On the main menu it looks for a moment, then taps the run button through the UI, a real
// touch at the button's place on screen; a popup in the way is closed with Escape first.
//
// After a crash it goes round the popups the same way: on the revive offer it pays the candies
// when the balance allows, otherwise it lets the countdown run out; on the game-over popup it
// waits for the count-up, then taps play again or home, alternating game over by game over
// (which comes first depends on the seed).
//
// With an error rate it misjudges that share of the obstacles: it does not see them at all, so
// soaks and benchmarks pass through crashes and popups at a known rate.
//
// Each frame while the game state is RUNNING:
//   1. a tutorial hint freezes the run: make the swipe it shows
//   2. look along each lane: rays at three heights find the obstacles ahead (and just behind,
//      for what is alongside); each is sorted into jump over, slide under, run up (a truck
//      ramp, and the wagon roof it leads to), or blocker
//   3. a blocker coming within laneChangeHorizon in the current lane: change to the lane whose
//      first blocker is furthest off, if the way across is clear
//   4. otherwise drift towards a lane with candies or a power-up ahead, if it is as safe
//   5. jump or slide at the last moment that clears the obstacle ahead in the lane

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiElement.h"
#include "src/player/CharacterBasicController.h"

namespace tarnwick {

class TouchController;

// What the bot keeps from one scene to the next (it is built anew in each): the seed that picks
// its choices and misjudgements, the error rate, and the game overs seen so far.
struct AutopilotPlan {
  uint32_t seed = 0;
  float errorRate = 0.0f;  // chance per obstacle, 0..1
  int gameOvers = 0;       // game-over popups answered
  // Resident and peak memory (kB) as the first and the latest run got going; -1 unknown.
  long firstRunRssKb = -1, firstRunPeakKb = -1;
  long lastRunRssKb = -1, lastRunPeakKb = -1;
};

class Autopilot : public tw::Component {
 public:
  // What an obstacle ahead asks of the character.
  enum class Need { Jump, Slide, RunUp, Blocker };

  struct Sighting {
    const void* collider = nullptr;  // identity only, never dereferenced after the scan
    float nearZ = 0.0f, farZ = 0.0f;  // world z of its near and far faces
    float bottom = 0.0f, top = 0.0f;  // world y
    float closingSpeed = 0.0f;        // units/s at which the gap shrinks (own speed + its own)
    Need need = Need::Blocker;
    bool ramp = false;
    bool wagon = false;  // "high_obstracle_required_ramp": passable only from a ramp
  };

  float laneChangeHorizon = 2.0f;   // s: a blocker nearer than this in time is avoided now
  float lookAheadTime = 3.0f;       // s of road examined ahead, at the current speed
  float minimumLookAhead = 30.0f;   // units
  float candyLookAhead = 25.0f;     // units: candies further off do not draw the bot aside
  float jumpClearance = 0.15f;      // units above an obstacle's top the capsule must pass at
  float menuDwell = 1.0f;           // real s on the menu before each tap
  float reviveDwell = 0.8f;         // real s the revive offer is looked at before paying
  float gameoverDwell = 2.0f;       // real s on the game-over popup: the count-ups end first
  std::shared_ptr<AutopilotPlan> plan;  // null: no errors, seed 0

  // What the bot has done, for summaries and tests.
  int swipesMade() const { return swipes_; }
  int tutorialsEnded() const { return tutorialsEnded_; }
  int menuTaps() const { return menuTaps_; }
  // Whether the bot misjudges the obstacle with this id: fixed by the seed, the same every time.
  bool misjudges(int obstacleId) const;

  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  struct Lane {
    std::vector<Sighting> ahead;  // nearest first
    float candyDistance = -1.0f;  // units to the nearest candy or power-up, -1 for none
  };

  // The menu: true while it is being handled (the run is not under way).
  bool tapThroughMenu();
  static bool isOnPopup(const tw::UiElement& element);
  // The run's popups after a crash: true while one is being handled.
  bool tapThroughPopups();
  // Presses the named button if it is the topmost element at its centre; released next frame.
  bool tapButton(const char* name);
  CharacterBasicController* character() const;
  TouchController* touch() const;
  bool endTutorialFreeze();
  void look(const CharacterBasicController& c);
  void scanLane(int lane, const CharacterBasicController& c);
  void classify(Sighting& s, float feetY) const;
  float firstBlockerTime(int lane, float z) const;
  bool wayAcrossClear(const CharacterBasicController& c, int from, int to) const;
  bool verticalMove(const CharacterBasicController& c);
  int chooseLane(const CharacterBasicController& c) const;
  // Earliest and latest seconds after take-off at which the jump is above height h, or false.
  bool jumpWindow(const CharacterBasicController& c, float h, float& up, float& down) const;
  void swipe(int dx, int dy);
  void reportCrash() const;

  std::array<Lane, 3> lanes_;
  float radius_ = 0.25f;       // the capsule's, refreshed each frame
  float laneWidth_ = 3.0f;
  float laneOriginX_ = 0.0f;   // world x of the middle lane
  float slideEndsAt_ = -1.0f;  // game time at which the slide under way restores the capsule
  float lastSwipeAt_ = -1.0f;  // game time of the last swipe, so one frame's state can settle
  int swipes_ = 0;
  int tutorialsEnded_ = 0;
  int menuTaps_ = 0;
  int tapFinger_ = -1;         // the finger of a tap whose release is due, or -1
  glm::vec2 tapAt_{0.0f};
  bool escapeHeld_ = false;
  float menuSeenAt_ = -1.0f;   // unscaled time the menu was first seen
  float lastMenuTapAt_ = -1.0f;
  float popupSeenAt_ = -1.0f;     // unscaled time the popup being answered was first seen
  bool reviveTapped_ = false;
  bool gameoverTapped_ = false;
  bool runReported_ = false;
  int inputHook_ = 0;
  bool wasRunning_ = false;
  CharacterBasicController::POWER lastPower_ = CharacterBasicController::POWER::NONE;
};

}  // namespace tarnwick
