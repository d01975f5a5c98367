/*
 * Collects injected touches, keys, pad buttons, mouse and text into state that is polled once per
 * frame. beginFrame must run before a frame's inject calls, since it clears the one-frame edges,
 * deltas and events they fill in. Touches are kept twice: as events in arrival order, and as slots
 * whose phase changes slowly enough for a poller to see each tap begin and end.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <utility>

#include <glm/common.hpp>

namespace tw {

namespace {
bool isOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

// An index out of range yields a canceled touch with finger -1. Indexes hold only until
// beginFrame, which erases finished slots and shifts the rest.
Touch Input::getTouch(int i) {
  if (i < 0 || i >= touchCount()) {
    Touch none;
    none.fingerId = -1;
    none.phase = TouchPhase::Canceled;
    return none;
  }
  return touches_[static_cast<size_t>(i)].touch;
}

bool Input::keyBits(Key k, const std::array<bool, kKeys>& bits) {
  size_t i = static_cast<size_t>(k);
  return i < kKeys && bits[i];
}

bool Input::padBits(PadButton b, const std::array<bool, kPad>& bits) {
  size_t i = static_cast<size_t>(b);
  return i < kPad && bits[i];
}

// Skips fingers whose end is recorded or pending, so a new down with the same id gets its own slot
// beside the old one.
Input::Slot* Input::find(int fingerId) {
  for (Slot& s : touches_)
    if (s.touch.fingerId == fingerId && !isOver(s.touch.phase) && !s.endPending) return &s;
  return nullptr;
}

void Input::beginFrame() {
  events_.clear();
  // Erase before promoting pending ends below, or those would vanish unseen. A tap down and up
  // within frame 1 polls as Began in frame 1, Ended in frame 2, and is gone in frame 3.
  std::erase_if(touches_, [](const Slot& s) { return isOver(s.touch.phase); });
  for (Slot& s : touches_) {
    s.touch.deltaPosition = glm::vec2(0.0f);
    if (s.endPending) {
      s.touch.phase = s.pendingPhase;
      s.endPending = false;
    } else {
      s.touch.phase = TouchPhase::Stationary;
    }
  }
  pressed_.fill(false);
  released_.fill(false);
  padPressed_.fill(false);
  padReleased_.fill(false);
  mouseWheel_ = 0.0f;
  text_.clear();
}

void Input::injectTouch(int fingerId, TouchPhase phase, glm::vec2 pos, bool fromMouse) {
  Slot* s = find(fingerId);
  if (phase == TouchPhase::Began || s) events_.push_back(TouchEvent{fingerId, phase, pos, fromMouse});
  if (phase == TouchPhase::Began) {
    if (s) {
      // A second down for a finger we think is held: the up was lost; start it afresh.
      s->touch = Touch{fingerId, pos, glm::vec2(0.0f), TouchPhase::Began, fromMouse};
      return;
    }
    touches_.push_back(Slot{Touch{fingerId, pos, glm::vec2(0.0f), TouchPhase::Began, fromMouse}});
    return;
  }
  if (!s) return;  // moves and ups of fingers that never went down (focus came back mid-touch)
  Touch& t = s->touch;
  // Deltas add up over a frame: x going 10, 14, 20 gives 4 + 6 = 10. A touch that began this frame
  // follows the position but keeps a zero delta.
  if (t.phase != TouchPhase::Began) t.deltaPosition += pos - t.position;
  t.position = pos;
  switch (phase) {
    case TouchPhase::Moved:
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
      break;
    case TouchPhase::Stationary:
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Stationary;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // Ending now would hide Began from pollers, so the end waits for the next beginFrame.
      if (t.phase == TouchPhase::Began) {
        s->endPending = true;
        s->pendingPhase = phase;
      } else {
        t.phase = phase;
      }
      break;
    case TouchPhase::Began:
      break;
  }
}

// Edges are set only on a change, so key repeat does not press again. Down and up within one frame
// leave both edges set and the key not held.
void Input::injectKey(Key k, bool down) {
  size_t i = static_cast<size_t>(k);
  if (i >= kKeys) return;
  if (down && !held_[i]) pressed_[i] = true;
  if (!down && held_[i]) released_[i] = true;
  held_[i] = down;
}

void Input::injectPadButton(PadButton b, bool down) {
  size_t i = static_cast<size_t>(b);
  if (i >= kPad) return;
  if (down && !padHeld_[i]) padPressed_[i] = true;
  if (!down && padHeld_[i]) padReleased_[i] = true;
  padHeld_[i] = down;
}

// Each axis is clamped by itself: (1.5, -0.3) becomes (1, -0.3), and a full diagonal stays (1, 1).
void Input::injectLeftStick(glm::vec2 axes) { leftStick_ = glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f)); }

void Input::injectMouse(glm::vec2 pos, bool buttonDown) {
  mousePosition_ = pos;
  mouseDown_ = buttonDown;
}

void Input::injectWheel(float notches) { mouseWheel_ += notches; }

void Input::injectText(std::string utf8) { text_ += utf8; }

// Finished touches still listed count as used; with 0 and 2 taken it returns 1.
int Input::freeFingerId() {
  for (int id = 0;; ++id) {
    bool used = std::any_of(touches_.begin(), touches_.end(), [id](const Slot& s) { return s.touch.fingerId == id; });
    if (!used) return id;
  }
}

// Drops state without release edges or cancel events, unlike cancelAll.
void Input::reset() {
  touches_.clear();
  events_.clear();
  held_.fill(false);
  pressed_.fill(false);
  released_.fill(false);
  padHeld_.fill(false);
  padPressed_.fill(false);
  padReleased_.fill(false);
  leftStick_ = glm::vec2(0.0f);
  mousePosition_ = glm::vec2(0.0f);
  mouseDown_ = false;
  mouseWheel_ = 0.0f;
  text_.clear();
}

void Input::cancelAll() {
  for (Slot& s : touches_) {
    if (isOver(s.touch.phase)) continue;
    // A pending end already logged its event, so no second one is added, though its pending phase
    // still becomes Canceled.
    if (!s.endPending) events_.push_back(TouchEvent{s.touch.fingerId, TouchPhase::Canceled, s.touch.position, s.touch.fromMouse});
    if (s.touch.phase == TouchPhase::Began) {
      s.endPending = true;
      s.pendingPhase = TouchPhase::Canceled;
    } else {
      s.touch.phase = TouchPhase::Canceled;
    }
  }
  // Going through injectKey sets the released edge, so pollers see the key come up.
  for (size_t i = 0; i < kKeys; ++i)
    if (held_[i]) injectKey(static_cast<Key>(i), false);
  for (size_t i = 0; i < kPad; ++i)
    if (padHeld_[i]) injectPadButton(static_cast<PadButton>(i), false);
  leftStick_ = glm::vec2(0.0f);
  mouseDown_ = false;
}

}  // namespace tw
