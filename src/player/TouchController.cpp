/*
 * Turns finger drags, keys, pad buttons and stick deflections into four swipe directions while the
 * game is running. Each update reads touch first and keys second, and both paths end in report,
 * which picks the direction, calls the listener and then the swiped callback. Drags and the stick
 * each carry an armed flag between frames, so one gesture gives one swipe.
 */
#include "src/player/TouchController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"

namespace tarnwick {

namespace {

// A missing GameManager counts as not running, so input is then ignored.
bool isRunning() {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->mCurrentGameState == STATE::RUNNING;
}

}  // namespace

void TouchController::setSwipeListener(swipeDetectListner* listner) {
  mswipeDetectListner = listner;
  // A listener that is a scene object may be destroyed (a new character); remember its lifetime
  // so a swipe never reaches a dead one.
  auto* object = dynamic_cast<tw::Object*>(listner);
  // A null anchor has two meanings: the listener was never a scene object, or it was one and is
  // gone. This flag tells them apart, so a plain listener is not mistaken for a destroyed one.
  listnerIsObject_ = object != nullptr;
  listnerAnchor_ = object;
}

TouchController::swipeDetectListner* TouchController::listener() const {
  if (listnerIsObject_ && !listnerAnchor_) return nullptr;
  return mswipeDetectListner;
}

void TouchController::start() { lastScreenTouchTime = tw::Time::time(); }

void TouchController::update() {
  if (!isRunning()) return;
  detectTouch();
  detectKeys();
}

void TouchController::detectTouch() {
  if (tw::Input::touchCount() == 0) return;
  // Only the first touch counts; further fingers are ignored.
  const int first = tw::Input::getTouch(0).fingerId;
  // One time is taken for the whole batch, so all of this frame's events share it.
  const float now = tw::Time::time();
  for (const tw::TouchEvent& e : tw::Input::touchEvents())
    if (e.fingerId == first) touchEvent(e, now);
}

void TouchController::touchEvent(const tw::TouchEvent& e, float now) {
  const glm::vec3 p(e.position.x, e.position.y, 0.0f);
  switch (e.phase) {
    case tw::TouchPhase::Began:
      dragStartTime = now;
      currentPsoition = p;
      dragStartPosition = p;
      lastScreenTouchTime = now;
      // A press on a button or panel belongs to the interface, not to the run.
      isSwipping = !tw::UiSystem::isPointerOverUi(e.fingerId);
      break;
    case tw::TouchPhase::Moved:
      if (p != currentPsoition) {
        const glm::vec3 d = p - dragStartPosition;
        // The distance is measured from where the drag began, not from the last event, so a slow
        // drag still adds up to a swipe.
        if (glm::length(d) > swipeThreshold(e.fromMouse) && isSwipping) {
          report(d.x, d.y);
          // Disarms until the next Began, so a finger that keeps moving cannot swipe twice.
          isSwipping = false;
        }
        currentPsoition = p;
      }
      lastScreenTouchTime = now;
      break;
    case tw::TouchPhase::Stationary:
      break;
    case tw::TouchPhase::Ended:
    case tw::TouchPhase::Canceled:
      isSwipping = false;
      break;
  }
}

float TouchController::swipeThreshold(bool fromMouse) {
  const glm::vec2 reference = tw::Canvas::kReferenceResolution;
  // The smaller ratio wins: a screen with half the reference width and its full height gives 0.5,
  // which halves the threshold.
  const float scale = std::min(static_cast<float>(tw::Screen::width()) / reference.x,
                               static_cast<float>(tw::Screen::height()) / reference.y);
  return (fromMouse ? kMouseSwipeThreshold : kTouchSwipeThreshold) * scale;
}

void TouchController::detectKeys() {
  using tw::Input;
  using tw::Key;
  using tw::PadButton;
  int dx = 0, dy = 0;
  // Later lines overwrite earlier ones, so left and right pressed in the same frame give right,
  // and up with down gives down.
  if (Input::getKeyDown(Key::Left) || Input::getKeyDown(Key::A) || Input::getPadButtonDown(PadButton::DPadLeft)) dx = -1;
  if (Input::getKeyDown(Key::Right) || Input::getKeyDown(Key::D) || Input::getPadButtonDown(PadButton::DPadRight)) dx = 1;
  if (Input::getKeyDown(Key::Up) || Input::getKeyDown(Key::W) || Input::getPadButtonDown(PadButton::DPadUp)) dy = 1;
  if (Input::getKeyDown(Key::Down) || Input::getKeyDown(Key::S) || Input::getPadButtonDown(PadButton::DPadDown)) dy = -1;

  // The stick swipes once per deflection: it must come back near the centre to swipe again.
  const glm::vec2 stick = Input::leftStick();
  const float reach = std::max(std::fabs(stick.x), std::fabs(stick.y));
  if (stickArmed_ && reach > kStickThreshold) {
    // Disarmed even when a key already supplied the direction, otherwise the held stick would add
    // a second swipe on the next frame.
    stickArmed_ = false;
    if (dx == 0 && dy == 0) {
      if (std::fabs(stick.y) > std::fabs(stick.x)) dy = stick.y > 0 ? 1 : -1;
      else dx = stick.x > 0 ? 1 : -1;
    }
  } else if (reach < kStickRearm) {
    // A reach that meets neither test leaves the flag alone, so jitter around the upper threshold
    // does not repeat the swipe.
    stickArmed_ = true;
  }

  // Keys pressed together in one frame: each gives its swipe, horizontal first.
  if (dx != 0) report(static_cast<float>(dx), 0.0f);
  if (dy != 0) report(0.0f, static_cast<float>(dy));
}

void TouchController::report(float dx, float dy) {
  swipeDetectListner* l = listener();
  // Without a live listener the swiped callback is skipped too.
  if (!l) return;
  int dir = 0;
  // The larger axis decides and a tie goes to horizontal: (3, -8) is down with code 3, and (5, 5)
  // is right with code 0. Left is 1 and up is 2.
  if (std::fabs(dy) > std::fabs(dx)) {
    dir = dy > 0 ? 2 : 3;
    if (dy > 0) l->onSwipeUp();
    else l->onSwipeDown();
  } else {
    dir = dx > 0 ? 0 : 1;
    if (dx > 0) l->onSwipeRight();
    else l->onSwipeLeft();
  }
  if (!swiped.empty()) swiped(dir);
}

}  // namespace tarnwick
