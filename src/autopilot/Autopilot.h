#pragma once
// A bot that plays the run the way a player would: it looks down the road with ray casts from
// the live character and swipes through the character's swipe listener, the same entry points
// a finger on the screen reaches. It is a tool for demonstrations, soak tests and benchmarks,
// and no part of the game reads it.
//
// On the main menu it looks for a moment, then taps the run button through the UI, a real
// touch at the button's place on screen; a popup in the way is closed with Escape first.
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
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiElement.h"
#include "src/player/CharacterBasicController.h"

namespace tarnwick {

class TouchController;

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

  // What the bot has done, for summaries and tests.
  int swipesMade() const { return swipes_; }
  int tutorialsEnded() const { return tutorialsEnded_; }
  int menuTaps() const { return menuTaps_; }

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
  int inputHook_ = 0;
  bool wasRunning_ = false;
  CharacterBasicController::POWER lastPower_ = CharacterBasicController::POWER::NONE;
};

}  // namespace tarnwick
