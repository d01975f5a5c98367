#pragma once
// Turns a one-finger drag into exactly one of four swipes, handed to a single listener. Reads
// input only while the game state is RUNNING.
//
// Every event of the first touch (index 0) is judged in the order it came, so a flick whose
// last move and lift arrive in one frame still swipes:
//   began       -> remember the touch-down point, arm (unless it went down on the interface)
//   moved       -> if armed and more than the threshold from the touch-down point: report the
//                  dominant axis (an exact diagonal counts as horizontal), disarm
//   ended/cancel-> disarm
// The threshold is 50 px for fingers and 100 px for the mouse, measured on the 1080 x 1920
// reference screen and scaled to the window as the interface is. On desktop the arrow keys,
// WASD and a gamepad's D-pad or left stick give the four swipes directly.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace tw {
struct TouchEvent;
}

namespace tarnwick {

class TouchController : public tw::Component {
 public:
  class swipeDetectListner {
   public:
    virtual ~swipeDetectListner() = default;
    virtual void onSwipeRight() = 0;
    virtual void onSwipeLeft() = 0;
    virtual void onSwipeUp() = 0;
    virtual void onSwipeDown() = 0;
  };

  static constexpr float kTouchSwipeThreshold = 50.0f;   // reference px from the touch-down point
  static constexpr float kMouseSwipeThreshold = 100.0f;  // reference px
  static constexpr float kStickThreshold = 0.6f;        // stick deflection that counts as a swipe
  static constexpr float kStickRearm = 0.3f;            // deflection below which it counts again

  float lastScreenTouchTime = 0.0f;     // game seconds of the last touch-down or movement
  glm::vec3 currentPsoition{0.0f};      // pixels, z = 0: tracked touch seen last
  glm::vec3 dragStartPosition{0.0f};    // pixels, z = 0: where the current touch went down
  float dragStartTime = 0.0f;           // game seconds at the touch-down
  bool isSwipping = false;              // armed from touch-down until a swipe or the touch ends
  swipeDetectListner* mswipeDetectListner = nullptr;  // not owned
  // Every reported swipe, after the listener: 0 right, 1 left, 2 up, 3 down (the crash replay).
  tw::Event<int> swiped;

  // One listener; a later registration replaces the earlier one.
  void setSwipeListener(swipeDetectListner* listner);

  void start() override;
  void update() override;
  void detectTouch();
  void detectKeys();

  // Window pixels a drag must exceed: the reference threshold at the interface's scale.
  static float swipeThreshold(bool fromMouse);

  // The registered listener, or null once the component that registered has gone.
  swipeDetectListner* listener() const;

 private:
  void report(float dx, float dy);
  void touchEvent(const tw::TouchEvent& e, float now);

  tw::Ref<tw::Object> listnerAnchor_;  // lifetime of the listener when it is a scene object
  bool listnerIsObject_ = false;
  bool stickArmed_ = true;
};

using swipeDetectListner = TouchController::swipeDetectListner;

}  // namespace tarnwick
